// The engine: one frame in a fixed order, deferred destruction, schedulers and input.
#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/DebugLog.h"

namespace {
Engine* g_current = nullptr;

float ApplyEase(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

std::mt19937& EffectRandom() {
  // Visual effects draw from their own generator so that they never change the game's sequence.
  static std::mt19937 gen(12345);
  return gen;
}
float EffectRange(float a, float b) { return std::uniform_real_distribution<float>(a, b)(EffectRandom()); }

template <class F>
void Walk(SceneObject* obj, F&& f) {
  if (!obj) return;
  f(obj);
  for (auto& c : obj->Children()) Walk(c.get(), f);
}
}  // namespace

int64_t SecondsToTicks(double seconds) { return std::llround(seconds * static_cast<double>(kTicksPerSecond)); }

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitSeconds w) {
  Engine& e = Engine::Current();
  byTime = true;
  wakeTick = e.ScaledTicks() + SecondsToTicks(w.seconds);
  wakeFrame = e.FrameCount() + 1;
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitFrame) {
  Engine& e = Engine::Current();
  byTime = false;
  wakeFrame = e.FrameCount() + 1;
  return {};
}

Engine::Engine(Services s) : services_(std::move(s)) {
  previous_ = g_current;
  g_current = this;
  if (!services_.store) services_.store = std::make_unique<MemoryPreferenceStore>();
  if (!services_.folder) services_.folder = std::make_unique<DataFolder>(DataFolder::DefaultRoot());
  if (!services_.clock) services_.clock = std::make_unique<SystemClock>();
  if (!services_.random) services_.random = std::make_unique<RandomSource>();
  if (!services_.app) services_.app = std::make_unique<AppServices>();
  if (!services_.resources) services_.resources = std::make_unique<TextResources>();
  if (!services_.audio) services_.audio = std::make_unique<AudioSource>();
  if (!services_.analytics) services_.analytics = std::make_unique<Analytics>();
  if (!services_.notifications) services_.notifications = std::make_unique<NotificationScheduler>();
  worldRoot_ = std::make_shared<SceneObject>(*this, "World");
  canvasRoot_ = std::make_shared<SceneObject>(*this, "Canvas");
}

Engine::~Engine() {
  TearDownScene();
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() { return *g_current; }
bool Engine::HasCurrent() { return g_current != nullptr; }

// ---- scenes ----

void Engine::RegisterScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

void Engine::LoadScene(int index) {
  if (inFrame_)
    pendingScene_ = index;
  else
    DoLoadScene(index);
}

void Engine::TearDownScene() {
  // Destroy hooks run while everything is still readable; then the objects go.
  std::vector<Behaviour*> all = behaviours_;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Behaviour* b = *it;
    if (!b) continue;
    if (b->awoken_ && b->enabled_ && b->object_->ActiveInHierarchy()) b->OnDisable();
    if (b->awoken_) b->OnDestroy();
  }
  routines_.clear();
  calls_.clear();
  tweens_.clear();
  input_.clear();
  behaviours_.clear();
  toAwake_.clear();
  destroyQueue_.clear();
  texts_.clear();
  panels_.clear();
  lastPressed_ = {};
  pressedButton_ = {};
  dragCandidate_ = {};
  dragging_ = false;
  pointerHeld_ = false;
  building_ = true;  // no hooks for objects freed below
  worldRoot_.reset();
  canvasRoot_.reset();
  building_ = false;
  worldRoot_ = std::make_shared<SceneObject>(*this, "World");
  canvasRoot_ = std::make_shared<SceneObject>(*this, "Canvas");
}

void Engine::DoLoadScene(int index) {
  auto it = scenes_.find(index);
  if (it == scenes_.end()) {
    DebugLog::Log("LoadScene: no scene " + std::to_string(index));
    return;
  }
  TearDownScene();
  sceneIndex_ = index;
  sceneLoadTick_ = scaledNow_;
  camera = Camera{};
  building_ = true;
  it->second(*this);
  building_ = false;
  std::vector<Behaviour*> batch;
  batch.swap(toAwake_);
  for (Behaviour* b : batch) {
    if (!b->object_ || b->object_->IsDestroyed()) continue;
    b->awoken_ = true;
    b->Awake();
    if (b->enabled_ && b->object_->ActiveInHierarchy()) b->OnEnable();
  }
  for (Behaviour* b : batch) {
    if (!b->object_ || b->object_->IsDestroyed() || b->started_) continue;
    b->started_ = true;
    b->Start();
  }
  // Behaviours made during Awake/Start of the scene join through the normal path.
  dirty_ = true;
}

// ---- objects ----

SceneObject* Engine::Create(const std::string& name, SceneObject* parent) {
  auto obj = std::make_shared<SceneObject>(*this, name);
  SceneObject* p = parent ? parent : worldRoot_.get();
  obj->parent_ = p;
  p->children_.push_back(obj);
  dirty_ = true;
  return obj.get();
}

SceneObject* Engine::CreateUi(const std::string& name, SceneObject* parent) {
  SceneObject* o = Create(name, parent ? parent : canvasRoot_.get());
  if (!o->rect) o->rect = RectTransform{};
  return o;
}

SceneObject* Engine::Instantiate(const Template& tmpl, Vec3 position, SceneObject* parent) {
  bool wasBuilding = building_;
  building_ = true;
  SceneObject* obj = tmpl(*this, position);
  building_ = wasBuilding;
  if (!obj) return nullptr;
  if (parent && obj->Parent() != parent) obj->SetParent(parent, true);
  if (!wasBuilding) {
    // Awake and Start of the new object's behaviours run before Instantiate returns.
    std::vector<Behaviour*> batch;
    batch.swap(toAwake_);
    for (Behaviour* b : batch) {
      if (b->awoken_ || !b->object_) continue;
      b->awoken_ = true;
      b->Awake();
      if (b->enabled_ && b->object_->ActiveInHierarchy()) b->OnEnable();
    }
    for (Behaviour* b : batch) {
      if (b->started_ || !b->object_) continue;
      b->started_ = true;
      b->Start();
    }
  }
  return obj;
}

void Engine::RegisterBehaviour(Behaviour* b) {
  b->order_ = nextOrder_++;
  behaviours_.push_back(b);
  toAwake_.push_back(b);
}

void Engine::Destroy(SceneObject* obj) {
  if (!obj || obj->destroyed_ || obj == worldRoot_.get() || obj == canvasRoot_.get()) return;
  Walk(obj, [](SceneObject* o) { o->destroyed_ = true; });
  destroyQueue_.push_back(obj->shared_from_this());
  dirty_ = true;
}

void Engine::DestroyNow(SceneObject* obj) {
  // Hooks first (children before parents' own? Both in tree order), then detach.
  std::vector<SceneObject*> subtree;
  Walk(obj, [&](SceneObject* o) { subtree.push_back(o); });
  bool active = obj->ActiveInHierarchy();
  for (SceneObject* o : subtree)
    for (auto& b : o->behaviours_) {
      if (b->awoken_ && active && b->enabled_ && o->ActiveInHierarchy()) b->OnDisable();
      if (b->awoken_) b->OnDestroy();
    }
  for (SceneObject* o : subtree)
    for (auto& b : o->behaviours_) {
      Behaviour* raw = b.get();
      std::replace(behaviours_.begin(), behaviours_.end(), raw, static_cast<Behaviour*>(nullptr));
      std::replace(toAwake_.begin(), toAwake_.end(), raw, static_cast<Behaviour*>(nullptr));
      behavioursDirty_ = true;
      for (auto& r : routines_)
        if (r.owner == raw) r.dead = true;
      for (auto& c : calls_)
        if (c.owner == raw) c.dead = true;
    }
  for (auto& t : tweens_)
    for (SceneObject* o : subtree)
      if (t.desc.target == o) t.dead = true;
  // Routine frames go before their behaviours do.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return r.dead; }),
                  routines_.end());
  if (SceneObject* p = obj->parent_) {
    auto& sib = p->children_;
    auto self = obj->shared_from_this();
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    obj->parent_ = nullptr;
  }
}

void Engine::FlushDestroyed() {
  while (!destroyQueue_.empty()) {
    std::vector<std::shared_ptr<SceneObject>> batch;
    batch.swap(destroyQueue_);
    for (auto& o : batch) DestroyNow(o.get());
    batch.clear();  // frees the objects; handles now read as gone
  }
  if (behavioursDirty_) {
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    toAwake_.erase(std::remove(toAwake_.begin(), toAwake_.end(), nullptr), toAwake_.end());
    behavioursDirty_ = false;
  }
}

SceneObject* Engine::FindWithTag(const std::string& tag) const {
  SceneObject* found = nullptr;
  for (SceneObject* root : {worldRoot_.get(), canvasRoot_.get()}) {
    Walk(root, [&](SceneObject* o) {
      if (!found && o->tag == tag && !o->destroyed_ && o->ActiveInHierarchy()) found = o;
    });
    if (found) break;
  }
  return found;
}

std::vector<SceneObject*> Engine::FindAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* root : {worldRoot_.get(), canvasRoot_.get()})
    Walk(root, [&](SceneObject* o) {
      if (o->tag == tag && !o->destroyed_ && o->ActiveInHierarchy()) out.push_back(o);
    });
  return out;
}

SceneObject* Engine::FindByName(const std::string& name) const {
  SceneObject* found = nullptr;
  for (SceneObject* root : {worldRoot_.get(), canvasRoot_.get()})
    Walk(root, [&](SceneObject* o) {
      if (!found && o->name == name && !o->destroyed_) found = o;
    });
  return found;
}

void Engine::NameText(const std::string& field, SceneObject* obj) { texts_[field] = obj; }
void Engine::NamePanel(const std::string& name, SceneObject* panel) { panels_.emplace_back(name, panel); }

void Engine::ActiveChanged(SceneObject* obj, bool nowActive) {
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    for (auto& b : o->behaviours_) {
      if (!b->awoken_ || !b->enabled_) continue;
      if (nowActive)
        b->OnEnable();
      else
        b->OnDisable();
    }
    if (nowActive && o->particles && o->particles->emitOnEnable > 0) Emit(o, o->particles->emitOnEnable);
    for (auto& c : o->children_)
      if (c->activeSelf_) visit(c.get());
  };
  visit(obj);
}

// ---- the frame ----

void Engine::StepHeadless() {
  // Frame n ends at n/60 s exactly; integer division spreads the remainder over the frames.
  uint64_t n = headlessFrames_ + 1;
  int64_t end = static_cast<int64_t>(n * kTicksPerSecond / 60);
  int64_t start = static_cast<int64_t>(headlessFrames_ * kTicksPerSecond / 60);
  headlessFrames_ = n;
  Step(end - start);
}

void Engine::Step(int64_t deltaTicks) {
  inFrame_ = true;
  ++frame_;
  unscaledDelta_ = deltaTicks;
  unscaledNow_ += deltaTicks;
  // The fraction of a tick that a time scale leaves over is carried to the next frame, so
  // scaled time does not drift.
  double scaled = static_cast<double>(deltaTicks) * std::max(0.0f, timeScale) + scaledRemainder_;
  scaledDelta_ = static_cast<int64_t>(std::floor(scaled));
  scaledRemainder_ = scaled - static_cast<double>(scaledDelta_);
  scaledNow_ += scaledDelta_;

  Phase(FramePhase::Input);
  DeliverInput();
  Phase(FramePhase::Tick);
  RunTicks();
  Phase(FramePhase::Routines);
  RunRoutines();
  Phase(FramePhase::Calls);
  RunCalls();
  Phase(FramePhase::Tweens);
  RunTweens(scaledDelta_);
  RunBodies(DeltaTime());
  Phase(FramePhase::Destroy);
  FlushDestroyed();
  inFrame_ = false;
  if (pendingScene_) {
    int idx = *pendingScene_;
    pendingScene_.reset();
    DoLoadScene(idx);
  }
  Phase(FramePhase::Draw);
  if (renderer_) renderer_->Draw(*this);
}

void Engine::RunTicks() {
  // Behaviours added outside a scene build or Instantiate wake up here.
  if (!toAwake_.empty()) {
    std::vector<Behaviour*> batch;
    batch.swap(toAwake_);
    for (Behaviour* b : batch) {
      if (!b || b->awoken_ || !b->object_ || b->object_->destroyed_) continue;
      b->awoken_ = true;
      b->Awake();
      if (b->enabled_ && b->object_->ActiveInHierarchy()) b->OnEnable();
    }
    for (Behaviour* b : batch) {
      if (!b || b->started_ || !b->object_ || b->object_->destroyed_) continue;
      b->started_ = true;
      b->Start();
    }
  }
  // A snapshot: behaviours created during the ticks join next frame.
  size_t count = behaviours_.size();
  for (size_t i = 0; i < count && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->started_ || !b->enabled_) continue;
    SceneObject* o = b->object_;
    if (o->destroyed_ || !o->ActiveInHierarchy()) continue;
    b->Update();
  }
}

// ---- routines ----

uint64_t Engine::StartRoutine(Behaviour* owner, Routine routine) {
  if (!routine.Valid()) return 0;
  uint64_t id = nextId_++;
  routines_.push_back(RoutineEntry{id, owner, owner && owner->object_ ? owner->object_->weak_from_this() : std::weak_ptr<SceneObject>{},
                                   std::move(routine), false});
  // The first step runs at once. The entry may move while it runs (the vector can grow),
  // so it is found again by id afterwards.
  auto find = [&](uint64_t rid) -> RoutineEntry* {
    for (auto& r : routines_)
      if (r.id == rid) return &r;
    return nullptr;
  };
  Routine step = std::move(routines_.back().routine);
  step.Resume();
  if (RoutineEntry* e = find(id)) {
    if (e->dead || step.Done()) {
      e->dead = true;
    } else {
      e->routine = std::move(step);
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [&](const RoutineEntry& r) { return r.dead && !r.routine.Valid(); }),
                  routines_.end());
  return id;
}

void Engine::StopRoutine(uint64_t id) {
  for (auto& r : routines_)
    if (r.id == id) r.dead = true;
}

void Engine::StopRoutines(Behaviour* owner) {
  for (auto& r : routines_)
    if (r.owner == owner) r.dead = true;
}

int Engine::RunningRoutines(const Behaviour* owner) const {
  int n = 0;
  for (auto& r : routines_)
    if (r.owner == owner && !r.dead) ++n;
  return n;
}

bool Engine::ObjectAlive(const std::weak_ptr<SceneObject>& w) const {
  auto p = w.lock();
  return p && !p->destroyed_;
}

void Engine::RunRoutines() {
  std::vector<uint64_t> due;
  for (auto& r : routines_) {
    if (r.dead || !r.routine.Valid()) continue;
    const auto& pr = r.routine.Promise();
    if (frame_ < pr.wakeFrame) continue;
    if (pr.byTime && scaledNow_ < pr.wakeTick) continue;
    due.push_back(r.id);
  }
  for (uint64_t id : due) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](const RoutineEntry& r) { return r.id == id; });
    if (it == routines_.end() || it->dead) continue;
    if (it->owner && !ObjectAlive(it->object)) {
      it->dead = true;
      continue;
    }
    // Take the routine out while it runs: it may start others and grow the vector.
    Routine step = std::move(it->routine);
    step.Resume();
    auto again = std::find_if(routines_.begin(), routines_.end(), [&](const RoutineEntry& r) { return r.id == id; });
    if (again == routines_.end()) continue;
    if (again->dead || step.Done())
      again->dead = true;
    else
      again->routine = std::move(step);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return r.dead; }),
                  routines_.end());
}

// ---- delayed and repeating calls ----

void Engine::Invoke(Behaviour* owner, const std::string& name, std::function<void()> fn, double delay, double period) {
  CallEntry c{nextId_++, owner, owner && owner->object_ ? owner->object_->weak_from_this() : std::weak_ptr<SceneObject>{},
              name, std::move(fn), scaledNow_ + SecondsToTicks(delay), period > 0 ? SecondsToTicks(period) : 0, false};
  calls_.push_back(std::move(c));
}

void Engine::CancelInvoke(Behaviour* owner, const std::string* name) {
  for (auto& c : calls_)
    if (c.owner == owner && (!name || c.name == *name)) c.dead = true;
}

bool Engine::IsInvoking(const Behaviour* owner, const std::string& name) const {
  for (auto& c : calls_)
    if (c.owner == owner && c.name == name && !c.dead) return true;
  return false;
}

void Engine::RunCalls() {
  for (int guard = 0; guard < 1000; ++guard) {
    // The earliest due call (by due time, then by order of scheduling) runs first.
    CallEntry* next = nullptr;
    for (auto& c : calls_) {
      if (c.dead || c.due > scaledNow_) continue;
      if (c.owner && !ObjectAlive(c.object)) {
        c.dead = true;
        continue;
      }
      if (!next || c.due < next->due || (c.due == next->due && c.seq < next->seq)) next = &c;
    }
    if (!next) break;
    std::function<void()> fn = next->fn;
    if (next->period > 0)
      next->due += next->period;
    else
      next->dead = true;
    fn();
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const CallEntry& c) { return c.dead; }), calls_.end());
}

// ---- tweens ----

TweenHandle Engine::StartTween(const TweenSpec& desc) {
  TweenEntry t;
  t.id = nextId_++;
  t.desc = desc;
  if (desc.target) t.object = desc.target->weak_from_this();
  t.duration = SecondsToTicks(std::max(0.0f, desc.duration));
  SceneObject* o = desc.target;
  switch (desc.property) {
    case TweenProperty::LocalY: t.from = o->localPosition; break;
    case TweenProperty::WorldY: t.from = o->Position(); break;
    case TweenProperty::LocalPosition: t.from = o->localPosition; break;
    case TweenProperty::WorldPosition: t.from = o->Position(); break;
    case TweenProperty::Scale:
    case TweenProperty::ShakeScale: t.from = o->localScale; break;
    case TweenProperty::Rotation: t.fromValue = o->localRotation; break;
    case TweenProperty::Alpha:
      t.fromValue = o->sprite ? o->sprite->color.a : (o->text ? o->text->color.a : 1.0f);
      break;
    case TweenProperty::Custom: t.fromValue = desc.fromValue; break;
  }
  if (desc.property == TweenProperty::ShakeScale) t.ease = Ease::Linear;
  t.shakeSeed = static_cast<uint32_t>(t.id * 2654435761u);
  if (inFrame_) t.heldUntilFrame = frame_;
  tweens_.push_back(std::move(t));
  dirty_ = true;
  return TweenHandle(this, tweens_.back().id);
}

void Engine::SetTweenComplete(uint64_t id, std::function<void()> fn) {
  for (auto& t : tweens_)
    if (t.id == id) t.onComplete = std::move(fn);
}
void Engine::SetTweenEase(uint64_t id, Ease ease) {
  for (auto& t : tweens_)
    if (t.id == id) t.ease = ease;
}
bool Engine::TweenActive(uint64_t id) const {
  for (auto& t : tweens_)
    if (t.id == id) return !t.dead;
  return false;
}

void Engine::ApplyTween(TweenEntry& t, float p) {
  SceneObject* o = t.desc.target;
  const Vec3& to = t.desc.to;
  bool end = p >= 1.0f;
  auto lerp = [&](float a, float b) { return end ? b : a + (b - a) * p; };
  switch (t.desc.property) {
    case TweenProperty::LocalY: o->localPosition.y = lerp(t.from.y, to.y); break;
    case TweenProperty::WorldY: {
      Vec3 w = o->Position();
      w.y = lerp(t.from.y, to.y);
      o->SetPosition(w);
      break;
    }
    case TweenProperty::LocalPosition:
      o->localPosition = end ? to : Vec3{lerp(t.from.x, to.x), lerp(t.from.y, to.y), lerp(t.from.z, to.z)};
      break;
    case TweenProperty::WorldPosition:
      o->SetPosition(end ? to : Vec3{lerp(t.from.x, to.x), lerp(t.from.y, to.y), lerp(t.from.z, to.z)});
      break;
    case TweenProperty::Scale:
      o->localScale = end ? to : Vec3{lerp(t.from.x, to.x), lerp(t.from.y, to.y), lerp(t.from.z, to.z)};
      break;
    case TweenProperty::ShakeScale: {
      if (end) {
        o->localScale = t.from;
        break;
      }
      // A new random offset each vibrato step, shrinking towards the end when fading out.
      int steps = std::max(1, static_cast<int>(t.desc.vibrato * std::max(0.01f, t.desc.duration)));
      int step = static_cast<int>(p * steps);
      std::mt19937 g(t.shakeSeed + static_cast<uint32_t>(step));
      std::uniform_real_distribution<float> d(-1, 1);
      float amount = t.desc.strength * (t.desc.fadeOut ? (1 - p) : 1.0f);
      o->localScale = {t.from.x + d(g) * amount, t.from.y + d(g) * amount, t.from.z};
      break;
    }
    case TweenProperty::Rotation: o->localRotation = lerp(t.fromValue, to.x); break;
    case TweenProperty::Alpha: {
      float a = lerp(t.fromValue, to.x);
      if (o->sprite) o->sprite->color.a = a;
      if (o->text) o->text->color.a = a;
      break;
    }
    case TweenProperty::Custom:
      if (t.desc.setter) t.desc.setter(lerp(t.fromValue, to.x));
      break;
  }
}

void Engine::FinishTween(TweenEntry& t) {
  ApplyTween(t, 1.0f);
  t.dead = true;
}

void Engine::RunTweens(int64_t delta) {
  size_t count = tweens_.size();
  std::vector<std::function<void()>> completions;
  for (size_t i = 0; i < count; ++i) {
    TweenEntry& t = tweens_[i];
    if (t.dead) continue;
    if (!ObjectAlive(t.object)) {
      t.dead = true;
      continue;
    }
    if (t.heldUntilFrame == frame_ && frame_ != 0) continue;
    t.elapsed += delta;
    if (t.elapsed >= t.duration) {
      FinishTween(t);
      if (t.onComplete) completions.push_back(std::move(t.onComplete));
    } else {
      float p = static_cast<float>(static_cast<double>(t.elapsed) / static_cast<double>(t.duration));
      ApplyTween(t, t.desc.property == TweenProperty::ShakeScale ? p : ApplyEase(t.ease, p));
    }
    dirty_ = true;
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenEntry& t) { return t.dead; }), tweens_.end());
  for (auto& fn : completions) fn();
}

void Engine::CompleteTweens(SceneObject* obj) {
  std::vector<std::function<void()>> completions;
  for (auto& t : tweens_)
    if (!t.dead && t.desc.target == obj) {
      FinishTween(t);
      if (t.onComplete) completions.push_back(std::move(t.onComplete));
    }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenEntry& t) { return t.dead; }), tweens_.end());
  for (auto& fn : completions) fn();
}

void Engine::KillTweens(SceneObject* obj) {
  for (auto& t : tweens_)
    if (t.desc.target == obj) t.dead = true;
}

int Engine::TweenCount(SceneObject* obj) const {
  int n = 0;
  for (auto& t : tweens_)
    if (!t.dead && t.desc.target == obj) ++n;
  return n;
}

// ---- bodies and particles ----

void Engine::AddForce(SceneObject* obj, Vec3 force) {
  if (!obj) return;
  if (!obj->body) obj->body = RigidBody2D{};
  float m = obj->body->mass > 0 ? obj->body->mass : 1.0f;
  // A force acts over one physics step.
  obj->body->velocity += force * (kPhysicsStep / m);
}

void Engine::RunBodies(float dt) {
  // Scroll views place their content (child 0) from the normalised position: 1 shows the top
  // of the content, 0 its bottom.
  Walk(canvasRoot_.get(), [&](SceneObject* o) {
    if (!o->scroll || !o->rect || o->ChildCount() == 0) return;
    SceneObject* content = o->Child(0);
    float view = o->rect->height, h = std::max(o->scroll->contentHeight, view);
    float pos = std::clamp(o->scroll->verticalNormalizedPosition, 0.0f, 1.0f);
    float y = view / 2 - h / 2 + (1 - pos) * (h - view);
    if (content->localPosition.y != y) {
      content->localPosition.y = y;
      dirty_ = true;
    }
  });
  if (dt <= 0) return;
  auto particles = [&](SceneObject* o) {
    if (!o->particles || o->particles->particles.empty()) return;
    auto& ps = o->particles->particles;
    for (auto& p : ps) {
      p.life += dt;
      p.velocity.y += o->particles->gravity * dt;
      p.position += p.velocity * dt;
      p.rotation += p.spin * dt;
    }
    ps.erase(std::remove_if(ps.begin(), ps.end(), [](const Particle& p) { return p.life >= p.maxLife; }), ps.end());
    dirty_ = true;
  };
  Walk(worldRoot_.get(), [&](SceneObject* o) {
    if (o->body && !o->destroyed_ && o->ActiveInHierarchy()) {
      o->body->velocity.y += kGravity * o->body->gravityScale * dt;
      o->SetPosition(o->Position() + o->body->velocity * dt);
      dirty_ = true;
    }
    particles(o);
  });
  Walk(canvasRoot_.get(), particles);
}

void Engine::Emit(SceneObject* emitter, int count) {
  if (!emitter || !emitter->particles) return;
  auto& pe = *emitter->particles;
  for (int i = 0; i < count; ++i) {
    Particle p;
    float a = EffectRange(0, 6.2831853f);
    float s = pe.speed * EffectRange(0.4f, 1.0f);
    p.velocity = {std::cos(a) * s, std::sin(a) * s, 0};
    p.maxLife = pe.lifetime * EffectRange(0.7f, 1.0f);
    p.size = pe.size * EffectRange(0.6f, 1.2f);
    p.spin = EffectRange(-360, 360);
    p.color = pe.palette[static_cast<size_t>(EffectRange(0, static_cast<float>(pe.palette.size()) - 0.001f))];
    pe.particles.push_back(p);
  }
  dirty_ = true;
}

// ---- input ----

void Engine::SetScreenSize(int w, int h) {
  screenW_ = std::max(1, w);
  screenH_ = std::max(1, h);
  dirty_ = true;
}

void Engine::QueuePointerDown(Vec3 s) { input_.push_back({InputEvent::Down, s, {}, 0}); }
void Engine::QueuePointerMove(Vec3 s) { input_.push_back({InputEvent::Move, s, {}, 0}); }
void Engine::QueuePointerUp(Vec3 s) { input_.push_back({InputEvent::Up, s, {}, 0}); }
void Engine::QueueTapWorld(Vec3 w) { input_.push_back({InputEvent::TapWorld, w, {}, 0}); }
void Engine::QueuePress(SceneObject* b) { input_.push_back({InputEvent::Press, {}, ObjRef(b), 0}); }
void Engine::QueueBack() { input_.push_back({InputEvent::Back, {}, {}, 0}); }
void Engine::QueueWheel(Vec3 s, float d) { input_.push_back({InputEvent::Wheel, s, {}, d}); }

bool Engine::IsButtonUsable(SceneObject* b) const {
  return b && !b->destroyed_ && b->button && b->button->interactable && b->ActiveInHierarchy();
}

void Engine::ClickButton(SceneObject* b) {
  lastPressed_ = b;
  dirty_ = true;
  if (!b->button->operation.empty()) {
    std::vector<int> args;
    if (b->button->argument) args.push_back(*b->button->argument);
    std::string err;
    if (!ops_.Call(b->button->operation, args, &err)) DebugLog::Log("Button " + b->name + ": " + err);
  } else if (b->button->onClick) {
    auto fn = b->button->onClick;
    fn();
  }
}

namespace {
SceneObject* ScrollAncestor(SceneObject* o) {
  for (; o; o = o->Parent())
    if (o->scroll) return o;
  return nullptr;
}
}  // namespace

void Engine::DeliverInput() {
  backThisFrame_ = false;
  while (!input_.empty()) {
    InputEvent ev = input_.front();
    input_.pop_front();
    dirty_ = true;
    switch (ev.kind) {
      case InputEvent::Back: backThisFrame_ = true; break;
      case InputEvent::Press:
        if (IsButtonUsable(ev.target.Get())) ClickButton(ev.target.Get());
        break;
      case InputEvent::Down: {
        pointerHeld_ = true;
        pointerPos_ = ev.point;
        pressPos_ = ev.point;
        lastDragPos_ = ev.point;
        dragging_ = false;
        SceneObject* hit = UiHit(ev.point);
        pressedButton_ = {};
        dragCandidate_ = {};
        if (hit) {
          SceneObject* b = hit;
          while (b && !b->button) b = b->Parent() && b->Parent()->IsUi() ? b->Parent() : nullptr;
          if (b && IsButtonUsable(b)) {
            pressedButton_ = b;
            b->button->pressed = true;
          }
          dragCandidate_ = hit;
        } else if (SceneObject* w = WorldHit(ScreenToWorld(ev.point))) {
          for (auto& bh : w->behaviours_)
            if (bh->enabled_ && bh->started_) bh->OnPointerDown();
        }
        break;
      }
      case InputEvent::Move: {
        pointerPos_ = ev.point;
        SceneObject* c = dragCandidate_.Get();
        if (c && pointerHeld_) {
          float dx = ev.point.x - pressPos_.x, dy = ev.point.y - pressPos_.y;
          if (!dragging_ && dx * dx + dy * dy > 10.0f * 10.0f) {
            dragging_ = true;
            for (auto& bh : c->behaviours_)
              if (bh->enabled_ && bh->started_) bh->OnBeginDrag(ev.point);
          } else if (dragging_) {
            for (auto& bh : c->behaviours_)
              if (bh->enabled_ && bh->started_) bh->OnDrag(ev.point);
          }
          // Dragging a list scrolls it: content follows the finger.
          if (dragging_)
            if (SceneObject* sv = ScrollAncestor(c); sv && sv->rect) {
              float range = std::max(1.0f, sv->scroll->contentHeight - sv->rect->height);
              float movedCanvas = (ev.point.y - lastDragPos_.y) / CanvasScale();
              sv->scroll->verticalNormalizedPosition =
                  std::clamp(sv->scroll->verticalNormalizedPosition + movedCanvas / range, 0.0f, 1.0f);
            }
        }
        lastDragPos_ = ev.point;
        break;
      }
      case InputEvent::Up: {
        pointerHeld_ = false;
        pointerPos_ = ev.point;
        SceneObject* c = dragCandidate_.Get();
        if (c && dragging_)
          for (auto& bh : c->behaviours_)
            if (bh->enabled_ && bh->started_) bh->OnEndDrag(ev.point);
        SceneObject* pb = pressedButton_.Get();
        if (pb) {
          pb->button->pressed = false;
          SceneObject* hit = UiHit(ev.point);
          bool inside = false;
          for (SceneObject* h = hit; h; h = h->Parent())
            if (h == pb) inside = true;
          bool scrolled = dragging_ && ScrollAncestor(pb) != nullptr;
          if (inside && !scrolled && IsButtonUsable(pb)) ClickButton(pb);
        }
        pressedButton_ = {};
        dragCandidate_ = {};
        dragging_ = false;
        break;
      }
      case InputEvent::TapWorld: {
        Vec3 screen = WorldToScreen(ev.point);
        pointerPos_ = screen;
        SceneObject* hit = UiHit(screen);
        if (hit) {
          SceneObject* b = hit;
          while (b && !b->button) b = b->Parent() && b->Parent()->IsUi() ? b->Parent() : nullptr;
          if (b && IsButtonUsable(b)) ClickButton(b);
        } else if (SceneObject* w = WorldHit(ev.point)) {
          for (auto& bh : w->behaviours_)
            if (bh->enabled_ && bh->started_) bh->OnPointerDown();
        }
        break;
      }
      case InputEvent::Wheel: {
        SceneObject* sv = ScrollAncestor(UiHit(ev.point));
        if (sv && sv->rect) {
          float range = std::max(1.0f, sv->scroll->contentHeight - sv->rect->height);
          sv->scroll->verticalNormalizedPosition =
              std::clamp(sv->scroll->verticalNormalizedPosition + ev.amount * 160.0f / range, 0.0f, 1.0f);
        }
        break;
      }
    }
  }
}

SceneObject* Engine::UiHit(Vec3 screen) const {
  Vec3 c = ScreenToCanvas(screen);
  SceneObject* top = nullptr;
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    if (!o->ActiveSelf() || o->destroyed_) return;
    // Content of a scroll view outside its viewport cannot be hit.
    if (o->scroll && o->rect) {
      Vec3 p = o->Position();
      Vec3 s = o->LossyScale();
      float hw = o->rect->width * std::abs(s.x) / 2, hh = o->rect->height * std::abs(s.y) / 2;
      if (c.x < p.x - hw || c.x > p.x + hw || c.y < p.y - hh || c.y > p.y + hh) return;
    }
    if (o->rect && (o->button || o->rect->raycastTarget || o->scroll)) {
      Vec3 p = o->Position();
      Vec3 s = o->LossyScale();
      float hw = o->rect->width * std::abs(s.x) / 2, hh = o->rect->height * std::abs(s.y) / 2;
      if (c.x >= p.x - hw && c.x <= p.x + hw && c.y >= p.y - hh && c.y <= p.y + hh) top = o;
    }
    for (auto& ch : o->Children()) visit(ch.get());
  };
  visit(canvasRoot_.get());
  return top;
}

void Engine::CollectColliders(SceneObject* obj, std::vector<SceneObject*>& out) const {
  if (!obj->ActiveSelf() || obj->destroyed_) return;
  if (obj->collider && obj->collider->enabled) out.push_back(obj);
  for (auto& c : obj->Children()) CollectColliders(c.get(), out);
}

SceneObject* Engine::WorldHit(Vec3 world) const {
  std::vector<SceneObject*> all;
  CollectColliders(worldRoot_.get(), all);
  SceneObject* best = nullptr;
  int bestOrder = 0;
  for (SceneObject* o : all) {
    Vec3 p = o->Position();
    float r = o->collider->radius * std::abs(o->LossyScale().x);
    float dx = world.x - p.x, dy = world.y - p.y;
    if (dx * dx + dy * dy > r * r) continue;
    int order = o->sprite ? o->sprite->order : 0;
    if (!best || order >= bestOrder) {
      best = o;
      bestOrder = order;
    }
  }
  return best;
}

SceneObject* Engine::OverlapCircle(Vec3 center, float radius) const {
  auto all = OverlapCircleAll(center, radius);
  SceneObject* best = nullptr;
  float bestD = 0;
  for (SceneObject* o : all) {
    float d = Vec3::Distance(o->Position(), Vec3{center.x, center.y, o->Position().z});
    if (!best || d < bestD) {
      best = o;
      bestD = d;
    }
  }
  return best;
}

std::vector<SceneObject*> Engine::OverlapCircleAll(Vec3 center, float radius) const {
  std::vector<SceneObject*> all, out;
  CollectColliders(worldRoot_.get(), all);
  for (SceneObject* o : all) {
    Vec3 p = o->Position();
    float r = o->collider->radius * std::abs(o->LossyScale().x) + radius;
    float dx = center.x - p.x, dy = center.y - p.y;
    if (dx * dx + dy * dy <= r * r) out.push_back(o);
  }
  return out;
}

SceneObject* Engine::RaycastPoint(Vec3 point) const { return WorldHit(point); }

// ---- camera and canvas ----

float Engine::ViewWidth() const { return ViewHeight() * static_cast<float>(screenW_) / static_cast<float>(screenH_); }

Vec3 Engine::ScreenToWorld(Vec3 s) const {
  float unitsPerPixel = ViewHeight() / static_cast<float>(screenH_);
  return {camera.position.x + (s.x - screenW_ / 2.0f) * unitsPerPixel,
          camera.position.y - (s.y - screenH_ / 2.0f) * unitsPerPixel, 0};
}

Vec3 Engine::WorldToScreen(Vec3 w) const {
  float pixelsPerUnit = static_cast<float>(screenH_) / ViewHeight();
  return {screenW_ / 2.0f + (w.x - camera.position.x) * pixelsPerUnit,
          screenH_ / 2.0f - (w.y - camera.position.y) * pixelsPerUnit, 0};
}

float Engine::CanvasScale() const {
  return std::min(static_cast<float>(screenW_) / kCanvasWidth, static_cast<float>(screenH_) / kCanvasHeight);
}

Vec3 Engine::CanvasToScreen(Vec3 c) const {
  float k = CanvasScale();
  return {screenW_ / 2.0f + c.x * k, screenH_ / 2.0f - c.y * k, 0};
}

Vec3 Engine::ScreenToCanvas(Vec3 s) const {
  float k = CanvasScale();
  return {(s.x - screenW_ / 2.0f) / k, -(s.y - screenH_ / 2.0f) / k, 0};
}

// ---- application events ----

void Engine::SendApplicationPause(bool paused) {
  std::vector<Behaviour*> all = behaviours_;
  for (Behaviour* b : all)
    if (b && b->started_) b->OnApplicationPause(paused);
}

void Engine::SendApplicationFocus(bool focused) {
  std::vector<Behaviour*> all = behaviours_;
  for (Behaviour* b : all)
    if (b && b->started_) b->OnApplicationFocus(focused);
}

bool Engine::TakeDirty() {
  bool d = dirty_;
  dirty_ = false;
  return d;
}

// ---- tween front end ----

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
TweenHandle Start(SceneObject* obj, TweenProperty prop, Vec3 to, float duration) {
  if (!obj) return {};
  Engine::TweenSpec s;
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
  Engine::TweenSpec s;
  s.target = o;
  s.property = TweenProperty::ShakeScale;
  s.duration = duration;
  s.strength = strength;
  s.vibrato = vibrato;
  s.randomness = randomness;
  s.fadeOut = fadeOut;
  return o->engine().StartTween(s);
}
TweenHandle Float(SceneObject* owner, float from, float to, float duration, std::function<void(float)> set) {
  if (!owner) return {};
  Engine::TweenSpec s;
  s.target = owner;
  s.property = TweenProperty::Custom;
  s.to = {to, 0, 0};
  s.fromValue = from;
  s.duration = duration;
  s.setter = std::move(set);
  return owner->engine().StartTween(s);
}
void Complete(SceneObject* o) {
  if (o) o->engine().CompleteTweens(o);
}
void Kill(SceneObject* o) {
  if (o) o->engine().KillTweens(o);
}
int RunningCount(SceneObject* o) { return o ? o->engine().TweenCount(o) : 0; }
}  // namespace Tweens
