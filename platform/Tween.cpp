// Tween maths (easing, start values, the value at a progress) and the game-facing tween calls.
#include "platform/Tween.h"

#include <algorithm>
#include <random>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

// Computes tween values and starts tweens. A TweenSpec says what to change and a TweenStart
// records where it began; from these two ApplyTween works out the value at a given progress. The
// Tweens calls fill in a spec and hand it to the target's own engine, and the TweenHandle they
// return reaches that engine again by id. The easing curves run from 0 at t = 0 to 1 at t = 1, and
// OutBack rises above 1 on the way.
float ApplyEase(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The halves join at t = 0.5, where 2 * 0.25 and 1 - 2 * 0.25 both give 0.5.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      // u runs from -1 to 0. At t = 0.5 the cubic term is about -0.338 and the square term 0.425,
      // giving about 1.088.
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

// Has to run before the first ApplyTween of the same tween, which overwrites the values read here.
// The target is dereferenced without a null check.
TweenStart ReadTweenStart(const TweenSpec& tween, uint64_t id) {
  TweenStart s;
  SceneObject* o = tween.target;
  switch (tween.property) {
    case TweenProperty::LocalY: s.from = o->localPosition; break;
    case TweenProperty::WorldY: s.from = o->Position(); break;
    case TweenProperty::LocalPosition: s.from = o->localPosition; break;
    case TweenProperty::WorldPosition: s.from = o->Position(); break;
    case TweenProperty::Scale:
    case TweenProperty::ShakeScale: s.from = o->localScale; break;
    case TweenProperty::Rotation: s.fromValue = o->localRotation; break;
    // An object with both a sprite and a text starts from the sprite's alpha, and ApplyTween then
    // writes one value to both.
    case TweenProperty::Alpha: s.fromValue = o->sprite ? o->sprite->color.a : (o->text ? o->text->color.a : 1.0f); break;
    case TweenProperty::Custom: s.fromValue = tween.fromValue; break;
  }
  // The product is cut to its low 32 bits. The multiplier is odd, so ids that differ in their low
  // 32 bits get different seeds, and the same id repeats its shake.
  s.shakeSeed = static_cast<uint32_t>(id * 2654435761u);
  return s;
}

void ApplyTween(const TweenSpec& tween, const TweenStart& start, float p) {
  SceneObject* o = tween.target;
  const Vec3& to = tween.to;
  const Vec3& from = start.from;
  // The end is set exactly, never as a lerp that could land a rounding error short of it.
  bool end = p >= 1.0f;
  auto lerp = [&](float a, float b) { return end ? b : a + (b - a) * p; };
  switch (tween.property) {
    case TweenProperty::LocalY: o->localPosition.y = lerp(from.y, to.y); break;
    case TweenProperty::WorldY: {
      // The position is read again on each call so that x and z keep whatever other movement has
      // given them.
      Vec3 w = o->Position();
      w.y = lerp(from.y, to.y);
      o->SetPosition(w);
      break;
    }
    case TweenProperty::LocalPosition:
      o->localPosition = end ? to : Vec3{lerp(from.x, to.x), lerp(from.y, to.y), lerp(from.z, to.z)};
      break;
    case TweenProperty::WorldPosition:
      o->SetPosition(end ? to : Vec3{lerp(from.x, to.x), lerp(from.y, to.y), lerp(from.z, to.z)});
      break;
    case TweenProperty::Scale:
      o->localScale = end ? to : Vec3{lerp(from.x, to.x), lerp(from.y, to.y), lerp(from.z, to.z)};
      break;
    case TweenProperty::ShakeScale: {
      // A shake has no end value of its own: `to` is ignored and the scale returns to where it
      // started.
      if (end) {
        o->localScale = from;
        break;
      }
      // A new random offset each vibrato step, shrinking towards the end when fading out.
      int steps = std::max(1, static_cast<int>(tween.vibrato * std::max(0.01f, tween.duration)));
      // Seeding by step index keeps the random offset's direction fixed within a step, however
      // many frames it spans. Vibrato 10 over 0.5 seconds gives 5 steps, and p = 0.5 falls in step
      // 2.
      int step = static_cast<int>(p * steps);
      std::mt19937 g(start.shakeSeed + static_cast<uint32_t>(step));
      std::uniform_real_distribution<float> d(-1, 1);
      float amount = tween.strength * (tween.fadeOut ? (1 - p) : 1.0f);
      // The braces fix the order of the draws, x before y. The offset is added to the starting
      // scale, not the current one, so offsets never pile up.
      o->localScale = {from.x + d(g) * amount, from.y + d(g) * amount, from.z};
      break;
    }
    // Single-number targets travel in to.x. The angle is blended as a plain number, so 350 to 10
    // turns back through 180 instead of on through 360.
    case TweenProperty::Rotation: o->localRotation = lerp(start.fromValue, to.x); break;
    case TweenProperty::Alpha: {
      float a = lerp(start.fromValue, to.x);
      if (o->sprite) o->sprite->color.a = a;
      if (o->text) o->text->color.a = a;
      break;
    }
    case TweenProperty::Custom:
      if (tween.setter) tween.setter(lerp(start.fromValue, to.x));
      break;
  }
}

// Without an engine this does nothing but still returns the handle, so a chain of calls can go on.
// The result refers to this same handle, so a chain begun on a temporary must be copied to be
// kept.
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (engine_) engine_->SetTweenComplete(id_, std::move(fn));
  return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (engine_) engine_->SetTweenEase(id_, ease);
  return *this;
}
bool TweenHandle::Active() const { return engine_ && engine_->TweenActive(id_); }

namespace Tweens {
namespace {
// A null object gives a default handle. Fields not set here keep the defaults of TweenSpec.
TweenHandle Start(SceneObject* obj, TweenProperty prop, Vec3 to, float duration) {
  if (!obj) return {};
  TweenSpec s;
  s.target = obj;
  s.property = prop;
  s.to = to;
  s.duration = duration;
  return obj->engine().StartTween(s);
}
}  // namespace
TweenHandle LocalMoveY(SceneObject* o, float y, float d) { return Start(o, TweenProperty::LocalY, {0, y, 0}, d); }
TweenHandle MoveY(SceneObject* o, float y, float d) { return Start(o, TweenProperty::WorldY, {0, y, 0}, d); }
TweenHandle LocalMove(SceneObject* o, Vec3 to, float d) { return Start(o, TweenProperty::LocalPosition, to, d); }
TweenHandle Move(SceneObject* o, Vec3 to, float d) { return Start(o, TweenProperty::WorldPosition, to, d); }
TweenHandle Scale(SceneObject* o, Vec3 to, float d) { return Start(o, TweenProperty::Scale, to, d); }
TweenHandle Rotate(SceneObject* o, float deg, float d) { return Start(o, TweenProperty::Rotation, {deg, 0, 0}, d); }
TweenHandle Fade(SceneObject* o, float a, float d) { return Start(o, TweenProperty::Alpha, {a, 0, 0}, d); }
TweenHandle ShakeScale(SceneObject* o, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  if (!o) return {};
  TweenSpec s;
  s.target = o;
  s.property = TweenProperty::ShakeScale;
  s.duration = duration;
  s.strength = strength;
  s.vibrato = vibrato;
  s.randomness = randomness;
  s.fadeOut = fadeOut;
  return o->engine().StartTween(s);
}
// The owner supplies the engine and stands as the target, but its own properties are left alone:
// the values go to `set`. From 0 to 10, a progress of 0.25 passes 2.5.
TweenHandle Float(SceneObject* owner, float from, float to, float duration, std::function<void(float)> set) {
  if (!owner) return {};
  TweenSpec s;
  s.target = owner;
  s.property = TweenProperty::Custom;
  s.to = {to, 0, 0};
  s.fromValue = from;
  s.duration = duration;
  s.setter = std::move(set);
  return owner->engine().StartTween(s);
}
// A null object is accepted here and in the two calls below, where RunningCount answers 0.
void Complete(SceneObject* o) {
  if (o) o->engine().CompleteTweens(o);
}
void Kill(SceneObject* o) {
  if (o) o->engine().KillTweens(o);
}
int RunningCount(SceneObject* o) { return o ? o->engine().TweenCount(o) : 0; }
}  // namespace Tweens
