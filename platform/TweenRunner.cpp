// Tween scheduling: progress in ticks, completions run after the list is swept so they may start tweens.
#include "platform/TweenRunner.h"

#include <algorithm>

#include "platform/FrameClock.h"
#include "platform/SceneWalk.h"
#include "platform/SceneObject.h"

// Takes an id from the shared counter, reads the start value now rather than on the first advance,
// and appends the entry. The returned id is how TweenHandle reaches the entry again through
// SetEase, SetComplete and Active.
uint64_t TweenRunner::Start(const TweenSpec& tween) {
  Entry t;
  t.id = ids_.Take();
  t.tween = tween;
  if (tween.target) t.object = tween.target->weak_from_this();
  t.duration = SecondsToTicks(std::max(0.0f, tween.duration));
  t.start = ReadTweenStart(tween, t.id);
  if (tween.property == TweenProperty::ShakeScale) t.ease = Ease::Linear;
  // Frame 0 doubles as "not held", which is why Advance also tests frame != 0 before it skips an
  // entry.
  if (inFrame_) t.heldUntilFrame = clock_.Frame();
  tweens_.push_back(std::move(t));
  return tweens_.back().id;
}

// Replaces an earlier callback. Once the tween has been swept its id matches nothing, so a late
// call has no effect.
void TweenRunner::SetComplete(uint64_t id, std::function<void()> fn) {
  for (auto& t : tweens_)
    if (t.id == id) t.onComplete = std::move(fn);
}

void TweenRunner::SetEase(uint64_t id, Ease ease) {
  for (auto& t : tweens_)
    if (t.id == id) t.ease = ease;
}

bool TweenRunner::Active(uint64_t id) const {
  for (auto& t : tweens_)
    if (t.id == id) return !t.dead;
  return false;
}

// Applies progress 1 directly instead of an eased value, so a curve that overshoots still lands on
// the target. Moving the callback out means it is handed over once.
void TweenRunner::Finish(Entry& t, std::vector<std::function<void()>>& completions) {
  ApplyTween(t.tween, t.start, 1.0f);
  t.dead = true;
  if (t.onComplete) completions.push_back(std::move(t.onComplete));
}

// Entries are erased before the callbacks run, so a callback may push new tweens into tweens_
// without disturbing an iteration, and sees its own tween as no longer active.
void TweenRunner::SweepAndComplete(std::vector<std::function<void()>>& completions) {
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Entry& t) { return t.dead; }), tweens_.end());
  for (auto& fn : completions) fn();
}

void TweenRunner::Advance(int64_t delta) {
  // Tweens started by a completion below join after the count taken here.
  size_t count = tweens_.size();
  std::vector<std::function<void()>> completions;
  const uint64_t frame = clock_.Frame();
  for (size_t i = 0; i < count; ++i) {
    Entry& t = tweens_[i];
    if (t.dead) continue;
    // A tween whose object is gone is dropped with neither an end value nor a completion.
    if (!ObjectAlive(t.object)) {
      t.dead = true;
      continue;
    }
    if (t.heldUntilFrame == frame && frame != 0) continue;
    t.elapsed += delta;
    // A zero duration finishes here on its first advance, which also keeps the division below from
    // dividing by zero.
    if (t.elapsed >= t.duration) {
      Finish(t, completions);
    } else {
      float p = static_cast<float>(static_cast<double>(t.elapsed) / static_cast<double>(t.duration));
      // A shake gets linear progress even if SetEase was called on it after Start.
      ApplyTween(t.tween, t.start, t.tween.property == TweenProperty::ShakeScale ? p : ApplyEase(t.ease, p));
    }
  }
  SweepAndComplete(completions);
}

void TweenRunner::Complete(const SceneObject* obj) {
  std::vector<std::function<void()>> completions;
  for (auto& t : tweens_)
    if (!t.dead && t.tween.target == obj) Finish(t, completions);
  SweepAndComplete(completions);
}

// Only marks the entries; the next sweep removes them. Their completions do not run, except those
// Finish has already handed out.
void TweenRunner::Kill(const SceneObject* obj) {
  for (auto& t : tweens_)
    if (t.tween.target == obj) t.dead = true;
}

int TweenRunner::Count(const SceneObject* obj) const {
  int n = 0;
  for (auto& t : tweens_)
    if (!t.dead && t.tween.target == obj) ++n;
  return n;
}
