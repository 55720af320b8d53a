// Behaviour lifecycle: one wake-up path for scene loads, templates and late additions, and
// destruction deferred to the end of the frame so nothing is freed while it is walked.
#include "platform/SceneLifecycle.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/SceneWalk.h"

namespace {
// Covers the entries that DestroyNow has nulled as well as objects that are marked but not yet
// freed.
bool Gone(const Behaviour* b) { return !b || !b->gameObject() || b->gameObject()->IsDestroyed(); }
}  // namespace

// A new behaviour enters both lists at once, but Tick passes over it until WakePending has set
// started_.
void SceneLifecycle::Register(Behaviour* b) {
  b->order_ = nextOrder_++;
  behaviours_.push_back(b);
  toAwake_.push_back(b);
}

void SceneLifecycle::WakePending() {
  if (toAwake_.empty()) return;
  std::vector<Behaviour*> batch;
  // Swapping leaves toAwake_ empty, so a behaviour registered by a hook goes into the fresh queue
  // and cannot disturb the vector being looped over.
  batch.swap(toAwake_);
  for (Behaviour* b : batch) {
    if (Gone(b) || b->awoken_) continue;
    // Set before the call, so a nested WakePending cannot wake the same behaviour twice.
    b->awoken_ = true;
    b->Awake();
    // A disabled or inactive behaviour still gets Awake and Start; only OnEnable is held back.
    if (b->enabled_ && b->object_->ActiveInHierarchy()) b->OnEnable();
  }
  // The second pass lets a Start rely on the whole batch having been through Awake. Gone is tested
  // again because a hook may have destroyed objects in between.
  for (Behaviour* b : batch) {
    if (Gone(b) || b->started_) continue;
    b->started_ = true;
    b->Start();
  }
}

void SceneLifecycle::Tick() {
  // A snapshot: behaviours created during the ticks join next frame.
  size_t count = behaviours_.size();
  // Indexing survives an Update that registers behaviours and makes the vector reallocate. The
  // second bound ends the loop if the list was cleared meanwhile.
  for (size_t i = 0; i < count && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->started_ || !b->enabled_) continue;
    SceneObject* o = b->object_;
    if (o->destroyed_ || !o->ActiveInHierarchy()) continue;
    b->Update();
  }
}

// Expects that the effective state of obj really flipped, which SceneObject::NotifyActiveChanged
// checks before it calls the engine. Behaviours that are not awake yet are passed over, since
// WakePending sends their first OnEnable.
void SceneLifecycle::ActiveChanged(SceneObject* obj, bool nowActive, const std::function<void(SceneObject*)>& shown) {
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    for (auto& b : o->behaviours_) {
      if (!b->awoken_ || !b->enabled_) continue;
      if (nowActive)
        b->OnEnable();
      else
        b->OnDisable();
    }
    if (nowActive && shown) shown(o);
    // A child whose own flag is off was inactive before and stays so, hence its whole subtree gets
    // no hook.
    for (auto& c : o->children_)
      if (c->activeSelf_) visit(c.get());
  };
  visit(obj);
}

void SceneLifecycle::SendApplicationPause(bool paused) {
  // The loop runs over a copy because a hook may register behaviours and reallocate the member
  // vector.
  std::vector<Behaviour*> all = behaviours_;
  for (Behaviour* b : all)
    if (b && b->started_) b->OnApplicationPause(paused);
}

void SceneLifecycle::SendApplicationFocus(bool focused) {
  std::vector<Behaviour*> all = behaviours_;
  for (Behaviour* b : all)
    if (b && b->started_) b->OnApplicationFocus(focused);
}

void SceneLifecycle::Destroy(SceneObject* obj) {
  if (!obj || obj->destroyed_) return;
  // Marking the whole subtree makes a later Destroy of a descendant return early. If the child was
  // destroyed first, it stands earlier in the queue and is detached before its parent's turn, so
  // its hooks do not run again.
  Walk(obj, [](SceneObject* o) { o->destroyed_ = true; });
  destroyQueue_.push_back(obj->shared_from_this());
}

void SceneLifecycle::DestroyNow(SceneObject* obj) {
  // Every hook of the subtree runs first, in tree order, then the schedulers forget it.
  std::vector<SceneObject*> subtree;
  // The objects are collected before any hook runs, so a hook that changes the tree does not alter
  // the walk.
  Walk(obj, [&](SceneObject* o) { subtree.push_back(o); });
  bool active = obj->ActiveInHierarchy();
  for (SceneObject* o : subtree)
    for (auto& b : o->behaviours_) {
      if (b->awoken_ && active && b->enabled_ && o->ActiveInHierarchy()) b->OnDisable();
      if (b->awoken_) b->OnDestroy();
    }
  std::vector<Behaviour*> owners;
  for (SceneObject* o : subtree)
    for (auto& b : o->behaviours_) {
      Behaviour* raw = b.get();
      // Slots are nulled instead of erased, which keeps the remaining order and lets
      // FlushDestroyed compact both lists once for all the destroyed objects.
      std::replace(behaviours_.begin(), behaviours_.end(), raw, static_cast<Behaviour*>(nullptr));
      std::replace(toAwake_.begin(), toAwake_.end(), raw, static_cast<Behaviour*>(nullptr));
      holes_ = true;
      owners.push_back(raw);
    }
  if (forget_) forget_(subtree, owners);
  if (SceneObject* p = obj->parent_) {
    auto& sib = p->children_;
    auto self = obj->shared_from_this();
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    // partsBelow_ includes the object's own parts, so a subtree holding 3 takes 3 off every
    // ancestor.
    scene_parts::Count(p, -obj->partsBelow_);
    obj->parent_ = nullptr;
  }
}

void SceneLifecycle::FlushDestroyed() {
  // Hooks may destroy further objects, which refill the queue; the loop repeats until a round adds
  // nothing.
  while (!destroyQueue_.empty()) {
    std::vector<std::shared_ptr<SceneObject>> batch;
    batch.swap(destroyQueue_);
    for (auto& o : batch) DestroyNow(o.get());
    batch.clear();  // frees the objects; handles now read as gone
  }
  if (holes_) {
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    toAwake_.erase(std::remove(toAwake_.begin(), toAwake_.end(), nullptr), toAwake_.end());
    holes_ = false;
  }
}

void SceneLifecycle::TearDown() {
  // Destroy hooks run while everything is still readable; the caller frees the objects after.
  std::vector<Behaviour*> all = behaviours_;
  // Newest first lets a behaviour still use the ones created before it in its last hooks. Walking
  // a copy keeps the iterators valid if a hook registers something.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Behaviour* b = *it;
    if (!b) continue;
    if (b->awoken_ && b->enabled_ && b->object_->ActiveInHierarchy()) b->OnDisable();
    if (b->awoken_) b->OnDestroy();
  }
  behaviours_.clear();
  toAwake_.clear();
  destroyQueue_.clear();
  holes_ = false;
}
