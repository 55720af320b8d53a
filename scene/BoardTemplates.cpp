// Templates of the board's objects.
#include "scene/BoardTemplates.h"

#include "board/behaviours/TileScript.h"
#include "platform/Engine.h"

namespace BoardTemplates {

namespace {
// Both templates call this after creating their Face, so the label lands at child 1, the slot that
// other code can look up by index.
SceneObject* Label(Engine& e, SceneObject* parent, Color color) {
  SceneObject* label = e.Create("Label", parent);
  label->text = TextElement{};
  label->text->fontSize = 42;
  label->text->bold = true;
  label->text->color = color;
  // Offset slightly along z so that the label and the face do not share one depth.
  label->localPosition = {0, 0, -0.01f};
  return label;
}
}  // namespace

SceneObject* HexTile(Engine& e, Vec3 position) {
  SceneObject* tile = e.Create("HexTile");
  // IdleHand picks its target by this tag, so a tile without it would never be pointed at.
  tile->tag = "tile";
  tile->localPosition = position;
  tile->collider = Collider2D{0.5f, true};
  SceneObject* face = e.Create("Face", tile);
  face->sprite = SpriteRenderer{"hex", Color::Rgb(246, 236, 214), 1};
  Label(e, tile, Color::Rgb(74, 63, 53));
  auto* script = tile->AddBehaviour<TileScript>();
  script->defaultSprite = "hex";
  script->greenSprite = "hexHome";
  script->braketilepirte = "stoneBroken";
  script->orignalSprite = "hex";
  // The same colour as the label three steps up; change both together, or the script's record and
  // the drawn label differ.
  script->tileColor = Color::Rgb(74, 63, 53);
  return tile;
}

SceneObject* BgTile(Engine& e, Vec3 position) {
  SceneObject* cell = e.Create("BgTile");
  cell->localPosition = position;
  SceneObject* face = e.Create("Face", cell);
  face->sprite = SpriteRenderer{"cell", Color::Rgb(62, 78, 96), 0};
  Label(e, cell, Color::Rgb(150, 166, 184));
  return cell;
}

}  // namespace BoardTemplates
