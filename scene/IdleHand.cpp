// Places the idle hand over a movable neighbour of the empty cell and bobs it.
#include "scene/IdleHand.h"

#include <cmath>

#include "board/behaviours/InitializeLevel.h"
#include "game/GameController.h"
#include "platform/Engine.h"

void IdleHand::OnEnable() { phase_ = 0; }

void IdleHand::Update() {
  GameController* gc = GameController::self;
  if (!gc) return;
  const Vec3 empty = InitializeLevel::hiddenField;
  SceneObject* target = nullptr;
  for (const ObjRef& t : gc->tiles)
    if (SceneObject* o = t.Get(); o && o->tag == "tile" && Vec3::Distance(o->Position(), empty) < 1.5f) {
      target = o;
      break;
    }
  if (!target) return;
  phase_ += engine().DeltaTime();
  // A tap every second: down towards the tile, then back up.
  float lift = 0.18f * (1 + std::cos(phase_ * 6.2831853f)) / 2;
  Vec3 p = target->Position();
  // The fingertip rests on the tile's lower right, leaving its number readable.
  gameObject()->SetPosition({p.x + 0.32f, p.y - 0.42f + lift, -0.5f});
  gameObject()->localRotation = 20;
}
