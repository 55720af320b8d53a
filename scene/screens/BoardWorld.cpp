// The main scene's world objects: board containers, hint arrows, pointers and effects.
#include "menus/DialogPlace.h"
#include "scene/screens/BoardWorld.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "scene/IdleHand.h"
#include "scene/Ui.h"

using namespace Ui::Palette;

namespace Scenes {

BoardWorld BuildBoardWorld(Engine& e) {
  BoardWorld w;
  w.tiles = e.Create("Tiles");
  w.bgTiles = e.Create("BgTiles");
  w.ground = e.Create("Ground");
  SceneObject* hint = e.Create("HintObject");
  // Six arrows, one over each neighbour of the empty cell, pointing at it. The marker is
  // scaled down as a whole: the hint resets each arrow's own scale when it restarts them.
  hint->localScale = {0.4f, 0.4f, 1};
  const Vec3 neighbours[6] = {{1, 0}, {-1, 0}, {0.5f, -0.86f}, {-0.5f, -0.86f}, {0.5f, 0.86f}, {-0.5f, 0.86f}};
  for (int i = 0; i < 6; ++i) {
    SceneObject* arrow = e.Create("Arrow" + std::to_string(i), hint);
    arrow->sprite = SpriteRenderer{"arrow", Gold, 5};
    const Vec3 d = neighbours[i];
    arrow->localPosition = {d.x * 1.7f, d.y * 1.7f, -0.1f};
    arrow->localRotation = std::atan2(-d.y, -d.x) * 57.29578f - 90.0f;
  }
  hint->SetActive(false);
  w.hint = hint;
  SceneObject* hand = e.Create("HandPointer");
  hand->sprite = SpriteRenderer{"hand", Light, 8};
  hand->localScale = {0.6f, 0.6f, 1};
  hand->AddBehaviour<IdleHand>();
  hand->SetActive(false);
  w.idleHand = hand;
  SceneObject* t1Hand = e.Create("TutorialHand");
  t1Hand->sprite = SpriteRenderer{"hand", Light, 9};
  t1Hand->localScale = {0.8f, 0.8f, 1};
  w.tutorialHand = t1Hand;
  w.tutorialHand2 = e.Create("TutorialHand2", t1Hand);
  SceneObject* midImg = e.Create("TutorialHighlight");
  midImg->sprite = SpriteRenderer{"highlight", Color::Rgb(255, 230, 140, 0.6f), 4};
  w.tutorialHighlight = midImg;
  SceneObject* splashes = e.Create("Splashes");
  splashes->particles = ParticleEmitter{};
  splashes->particles->kind = "splash";
  splashes->particles->palette = {Teal, Gold, Light};
  splashes->particles->speed = 2.5f;
  splashes->SetActive(false);
  w.splashes = splashes;
  SceneObject* levelSetEffect = e.Create("LevelSetEffect");
  levelSetEffect->particles = ParticleEmitter{};
  levelSetEffect->particles->kind = "stars";
  levelSetEffect->particles->palette = {Gold, Light};
  levelSetEffect->particles->emitOnEnable = 40;
  levelSetEffect->particles->speed = 5;
  levelSetEffect->particles->lifetime = 1.4f;
  levelSetEffect->SetActive(false);
  w.levelSetEffect = levelSetEffect;
  // The hammer's blow: stone shards thrown up and falling, over a dust ring.
  SceneObject* hammerEffect = e.Create("HammerEffect");
  hammerEffect->particles = ParticleEmitter{};
  hammerEffect->particles->kind = "shards";
  hammerEffect->particles->palette = {Color::Rgb(150, 146, 140), Color::Rgb(112, 108, 104), Color::Rgb(200, 194, 184)};
  hammerEffect->particles->emitOnEnable = 18;
  hammerEffect->particles->speed = 3.5f;
  hammerEffect->particles->gravity = -9;
  hammerEffect->particles->lifetime = 0.9f;
  hammerEffect->particles->size = 0.2f;
  SceneObject* dust = e.Create("Dust", hammerEffect);
  dust->sprite = SpriteRenderer{"dustRing", Color::Rgb(220, 212, 198, 0.8f), 7};
  dust->localScale = {1.3f, 1.3f, 1};
  hammerEffect->SetActive(false);
  w.hammerEffect = hammerEffect;
  // The portal: a swirl of sparks drawn in over the opening.
  SceneObject* portalEffect = e.Create("PortalEffect");
  portalEffect->particles = ParticleEmitter{};
  portalEffect->particles->kind = "swirl";
  portalEffect->particles->palette = {Color::Rgb(140, 110, 240), Color::Rgb(90, 160, 250), Light};
  portalEffect->particles->emitOnEnable = 24;
  portalEffect->particles->speed = 1.6f;
  portalEffect->particles->lifetime = 0.8f;
  portalEffect->particles->size = 0.16f;
  SceneObject* ring = e.Create("Ring", portalEffect);
  ring->sprite = SpriteRenderer{"portal", Color{1, 1, 1, 0.85f}, 3};
  ring->localScale = {1.2f, 1.2f, 1};
  portalEffect->SetActive(false);
  w.portalEffect = portalEffect;
  // Under the tile's face, so the tile's number stays readable, and larger than the tile.
  SceneObject* mark = e.Create("BestMoveMark");
  mark->sprite = SpriteRenderer{"moveGlow", Color::Rgb(255, 214, 90, 0.9f), 1};
  mark->localScale = {2.0f, 2.0f, 1};
  mark->SetActive(false);
  w.bestMoveMark = mark;
  AddLayer(e, DialogPlace::HintObject, "hintObject", w.hint);
  AddLayer(e, DialogPlace::IdleHand, "idleHand", w.idleHand);
  AddLayer(e, DialogPlace::HammerEffect, "hammerEffect", w.hammerEffect);
  AddLayer(e, DialogPlace::PortalEffect, "portalEffect", w.portalEffect);
  AddLayer(e, DialogPlace::BestMoveMark, "bestMoveMark", w.bestMoveMark);
  return w;
}

}  // namespace Scenes
