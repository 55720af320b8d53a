// The reward panels' confetti, smoke, full-screen shell and slide stops.
#include "scene/screens/RewardEffects.h"

#include <string>

#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

// Makes the pieces that reward panels are assembled from: two particle objects returned inactive,
// a backdrop with a card, and the marker objects for a slide. Nothing is kept here, so callers
// must hold the returned pointers to show an effect later.
SceneObject* RewardConfetti(Engine& e, SceneObject* parent, Vec3 pos) {
  SceneObject* c = Node(e, "Confetti", parent, pos, 10, 10);
  c->particles = ParticleEmitter{};
  c->particles->kind = "confetti";
  c->particles->palette = {Teal, Coral, Gold, Light};
  c->particles->emitOnEnable = 90;
  c->particles->speed = 700;
  c->particles->size = 22;
  c->particles->gravity = -900;
  c->particles->lifetime = 2.5f;
  c->SetActive(false);
  return c;
}

SceneObject* RewardSmoke(Engine& e, SceneObject* parent) {
  SceneObject* s = Node(e, "Smoke", parent, {0, 0, 0}, 10, 10);
  s->particles = ParticleEmitter{};
  s->particles->kind = "smoke";
  s->particles->palette = {Light};
  // Gravity and lifetime are not set for smoke, so it keeps the emitter's defaults, unlike
  // confetti.
  s->particles->emitOnEnable = 24;
  s->particles->speed = 120;
  s->particles->size = 40;
  s->SetActive(false);
  return s;
}

SceneObject* RewardShell(Engine& e, const std::string& name, float w, float h, SceneObject** card) {
  SceneObject* root = Node(e, name, nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  // Must be created before the card, or the child indexes 0 and 1 would swap.
  Panel(e, "Backdrop", root, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Dim, "rect");
  *card = Panel(e, "Card", root, {0, 0, 0}, w, h, Card);
  return root;
}

void RewardRefs(Engine& e, SceneObject* parent, const std::string& name, std::initializer_list<float> heights,
                std::vector<SceneObject*>& out) {
  // Order is kept and `out` is not cleared: a second call with three heights fills indexes 3 to 5.
  for (float y : heights) out.push_back(Node(e, name, parent, {0, y, 0}));
}

}  // namespace Scenes
