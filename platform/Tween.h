// Tweens: a property of a scene object animated to a target over a duration.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/Vec3.h"

class SceneObject;
class Engine;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutBack, OutCubic };

enum class TweenProperty { LocalY, WorldY, LocalPosition, WorldPosition, Scale, Rotation, ShakeScale, Alpha, Custom };

// What a tween animates and where it ends.
struct TweenSpec {
  SceneObject* target = nullptr;
  TweenProperty property = TweenProperty::Custom;
  Vec3 to{};
  float duration = 0;
  // shake
  float strength = 0;
  int vibrato = 10;
  float randomness = 90;
  bool fadeOut = true;
  std::function<void(float)> setter;  // Custom
  float fromValue = 0;                // Custom
};

// Eased progress for a linear progress `t` in [0, 1].
float ApplyEase(Ease ease, float t);

// Where a tween starts: read from its target when it is started.
struct TweenStart {
  Vec3 from{};
  float fromValue = 0;
  uint32_t shakeSeed = 0;
};
TweenStart ReadTweenStart(const TweenSpec& tween, uint64_t id);
// Sets the target's property for a progress in [0, 1] (already eased); at 1 exactly the end value.
void ApplyTween(const TweenSpec& tween, const TweenStart& start, float progress);

// A started tween; setters return the handle so calls can be chained.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(Engine* e, uint64_t id) : engine_(e), id_(id) {}
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& SetEase(Ease ease);
  bool Active() const;
  uint64_t Id() const { return id_; }

 private:
  Engine* engine_ = nullptr;
  uint64_t id_ = 0;
};

namespace Tweens {
TweenHandle LocalMoveY(SceneObject* obj, float y, float duration);
TweenHandle MoveY(SceneObject* obj, float worldY, float duration);
TweenHandle LocalMove(SceneObject* obj, Vec3 to, float duration);
TweenHandle Move(SceneObject* obj, Vec3 worldTo, float duration);
TweenHandle Scale(SceneObject* obj, Vec3 to, float duration);
TweenHandle Rotate(SceneObject* obj, float degrees, float duration);
// Shakes the scale around its current value and ends exactly on it.
TweenHandle ShakeScale(SceneObject* obj, float duration, float strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
// Sprite (or text) opacity.
TweenHandle Fade(SceneObject* obj, float alpha, float duration);
// Any float: `set` is called with values from `from` to `to`.
TweenHandle Float(SceneObject* owner, float from, float to, float duration, std::function<void(float)> set);
// Jumps every running tween of `obj` to its end and runs its completion.
void Complete(SceneObject* obj);
// Stops every running tween of `obj` where it is.
void Kill(SceneObject* obj);
int RunningCount(SceneObject* obj);
}  // namespace Tweens
