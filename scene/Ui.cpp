// Builders for interface elements.
#include "scene/Ui.h"

#include "platform/Engine.h"

namespace Ui {

// The other builders all create their object here. The rect is used without a check, so CreateUi
// must return an object that already has one.
SceneObject* Node(Engine& e, const std::string& name, SceneObject* parent, Vec3 pos, float w, float h) {
  SceneObject* o = e.CreateUi(name, parent);
  o->localPosition = pos;
  o->rect->width = w;
  o->rect->height = h;
  return o;
}

SceneObject* Panel(Engine& e, const std::string& name, SceneObject* parent, Vec3 pos, float w, float h, Color color,
                   const std::string& sprite, bool blocksInput) {
  SceneObject* o = Node(e, name, parent, pos, w, h);
  o->sprite = SpriteRenderer{sprite, color, 0};
  // Panel alone sets this flag; labels, icons and buttons keep whatever CreateUi gave them.
  o->rect->raycastTarget = blocksInput;
  return o;
}

SceneObject* Label(Engine& e, const std::string& name, SceneObject* parent, Vec3 pos, const std::string& text,
                   float size, Color color, bool bold, int align, float width) {
  // The box height follows the font size: size 170 gives a box 238 high. The width does not follow
  // the text.
  SceneObject* o = Node(e, name, parent, pos, width, size * 1.4f);
  o->text = TextElement{text, size, color, align, bold};
  return o;
}

SceneObject* Icon(Engine& e, const std::string& name, SceneObject* parent, Vec3 pos, float w, float h,
                  const std::string& sprite, Color color) {
  SceneObject* o = Node(e, name, parent, pos, w, h);
  o->sprite = SpriteRenderer{sprite, color, 0};
  return o;
}

SceneObject* Button(Engine& e, const std::string& name, SceneObject* parent, Vec3 pos, float w, float h,
                    const std::string& operation, std::optional<int> argument, const std::string& label, Color color,
                    float labelSize, const std::string& sprite) {
  SceneObject* o = Node(e, name, parent, pos, w, h);
  o->sprite = SpriteRenderer{sprite, color, 0};
  // The leading :: is needed because inside Ui the plain name Button means this function, not the
  // component type.
  o->button = ::Button{};
  o->button->operation = operation;
  o->button->argument = argument;
  // An empty label creates no child, so code that reads child 0 must allow for its absence.
  // Passing w keeps the label's box as wide as the button instead of the default 900.
  if (!label.empty()) Label(e, "Label", o, {0, 0, 0}, label, labelSize, Palette::Light, true, 0, w);
  return o;
}

}  // namespace Ui
