// The engine: its services, scene loading, and the frame that runs its parts in a fixed order.
#include "platform/Engine.h"

#include "platform/DebugLog.h"
#include "platform/SceneWalk.h"
#include "platform/ScrollLayout.h"
#include "platform/RecordingNotificationScheduler.h"

namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine(Services s) : services_(std::move(s)) {
  previous_ = g_current;
  g_current = this;
  if (!services_.store) services_.store = std::make_unique<MemoryPreferenceStore>();
  if (!services_.folder) {
    scratch_ = std::make_unique<ScratchFolder>();
    services_.folder = std::make_unique<DataFolder>(scratch_->Path());
  }
  if (!services_.clock) services_.clock = std::make_unique<SystemClock>();
  if (!services_.random) services_.random = std::make_unique<RandomSource>();
  if (!services_.app) services_.app = std::make_unique<AppServices>();
  if (!services_.resources) services_.resources = std::make_unique<TextResources>();
  if (!services_.audio) services_.audio = std::make_unique<AudioSource>();
  if (!services_.analytics) services_.analytics = std::make_unique<Analytics>();
  if (!services_.notifications) services_.notifications = std::make_unique<RecordingNotificationScheduler>();
  lifecycle_.SetForget([this](const std::vector<SceneObject*>& subtree, const std::vector<Behaviour*>& owners) {
    for (Behaviour* b : owners) {
      routines_.StopAll(b);
      calls_.Cancel(b, nullptr);
    }
    for (SceneObject* o : subtree) tweens_.Kill(o);
    // Routine frames go before their behaviours do.
    routines_.SweepStopped();
  });
}

Engine::~Engine() {
  TearDownScene();
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() { return *g_current; }
bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::LoadScene(int index) {
  if (inFrame_)
    pendingScene_ = index;
  else
    DoLoadScene(index);
}

void Engine::TearDownScene() {
  lifecycle_.TearDown();
  routines_.Clear();
  calls_.Clear();
  tweens_.Clear();
  input_.Reset();
  names_.Clear();
  dialogs_.Clear();
  lifecycle_.SetBuilding(true);  // no hooks for objects freed below
  tree_.Reset();
  lifecycle_.SetBuilding(false);
}

void Engine::DoLoadScene(int index) {
  auto it = scenes_.find(index);
  if (it == scenes_.end()) {
    DebugLog::Log("LoadScene: no scene " + std::to_string(index));
    return;
  }
  TearDownScene();
  sceneIndex_ = index;
  clock_.MarkSceneLoad();
  camera = Camera{};
  lifecycle_.SetBuilding(true);
  it->second(*this);
  lifecycle_.SetBuilding(false);
  // Behaviours made during Awake/Start of the scene wait for the next frame's wake-up.
  lifecycle_.WakePending();
}

SceneObject* Engine::CreateUi(const std::string& name, SceneObject* parent) {
  SceneObject* o = Create(name, parent ? parent : tree_.Canvas());
  if (!o->rect) o->rect = RectTransform{};
  return o;
}

SceneObject* Engine::Instantiate(const Template& tmpl, Vec3 position, SceneObject* parent) {
  bool wasBuilding = lifecycle_.Building();
  lifecycle_.SetBuilding(true);
  SceneObject* obj = tmpl(*this, position);
  lifecycle_.SetBuilding(wasBuilding);
  if (!obj) return nullptr;
  if (parent && obj->Parent() != parent) obj->SetParent(parent, true);
  // Outside a build, Awake and Start of the new behaviours run before Instantiate returns.
  if (!wasBuilding) lifecycle_.WakePending();
  return obj;
}

void Engine::Step(int64_t deltaTicks) {
  inFrame_ = true;
  clock_.Advance(deltaTicks, timeScale);
  Phase(FramePhase::Input);
  input_.Deliver();
  if (input_.PressedThisFrame()) lastPressTicks_ = clock_.UnscaledNow();
  if (SceneObject* pressed = focus_.Step(*this, input_.KeysThisFrame(), input_.PointerDownThisFrame()))
    input_.PressNow(pressed);
  Phase(FramePhase::Tick);
  lifecycle_.WakePending();  // behaviours added outside a scene build or Instantiate
  lifecycle_.Tick();
  Phase(FramePhase::Routines);
  routines_.RunDue();
  Phase(FramePhase::Calls);
  calls_.RunDue();
  Phase(FramePhase::Tweens);
  tweens_.Advance(clock_.ScaledDelta());
  // One walk of each tree, through the branches holding parts, does every object's parts: no
  // part reads what another moves in the same object (bodies move objects of the world,
  // particles only their own particles, scroll views the content of the canvas).
  float dt = DeltaTime();
  WalkParts(tree_.Canvas(), [&](SceneObject* o) {
    ScrollLayout::PlaceContent(o);
    if (dt > 0) ParticleSystem::StepOne(o, dt);
  });
  if (dt > 0)
    WalkParts(tree_.World(), [&](SceneObject* o) {
      RigidBodies::StepOne(o, dt);
      ParticleSystem::StepOne(o, dt);
    });
  Phase(FramePhase::Destroy);
  lifecycle_.FlushDestroyed();
  inFrame_ = false;
  if (pendingScene_) {
    int idx = *pendingScene_;
    pendingScene_.reset();
    DoLoadScene(idx);
  }
  Phase(FramePhase::Draw);
  if (renderer_) renderer_->Draw(*this);
}
