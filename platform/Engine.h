// The engine behind every behaviour: it owns the parts of a scene (tree and lifecycle, clock,
// routines, calls, tweens, input, camera, bodies, particles), runs them in the fixed order of a
// frame, and holds the services from outside (store, folder, clock, random, and the clients of
// the ad networks and analytics services, known only by the interfaces they serve).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AdvertClient.h"
#include "platform/Analytics.h"
#include "platform/AnalyticsClient.h"
#include "platform/AppServices.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/CallScheduler.h"
#include "platform/ClientSet.h"
#include "platform/DataFolder.h"
#include "platform/DeviceClock.h"
#include "platform/DiagnosticNames.h"
#include "platform/DialogStack.h"
#include "platform/FocusRing.h"
#include "platform/FrameClock.h"
#include "platform/HitTests.h"
#include "platform/IdCounter.h"
#include "platform/InputDispatcher.h"
#include "platform/NotificationScheduler.h"
#include "platform/Operations.h"
#include "platform/ParticleSystem.h"
#include "platform/PreferenceStore.h"
#include "platform/RandomSource.h"
#include "platform/RigidBodies.h"
#include "platform/Routine.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneLifecycle.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ScratchFolder.h"
#include "platform/TextResources.h"
#include "platform/Tween.h"
#include "platform/TweenRunner.h"
#include "platform/Viewport.h"

// The phases of one frame, in their fixed order.
enum class FramePhase { Input, Tick, Routines, Calls, Tweens, Destroy, Draw };

// Something that draws the scene (the window backend); headless runs have none.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Draw(Engine& engine) = 0;
  // The interface branch under `o`, hidden now, is about to be shown: its pictures may be made
  // ahead, a little at each draw, so that the frame that shows it makes none.
  virtual void Prepare(SceneObject& o) { (void)o; }
};

class Engine {
 public:
  struct Services {
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<DataFolder> folder;
    std::unique_ptr<DeviceClock> clock;
    std::unique_ptr<RandomSource> random;
    std::unique_ptr<AppServices> app;
    std::unique_ptr<TextResources> resources;
    std::unique_ptr<AudioSource> audio;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<NotificationScheduler> notifications;
  };

  // Missing services get in-memory or default forms (memory store, system clock, ...); without
  // a folder the engine works in a temporary one of its own, removed when the engine goes. No
  // ad network or analytics client is there until one is registered (Adverts(),
  // AnalyticsClients()).
  explicit Engine(Services services = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running the game now (the last one constructed and alive).
  static Engine& Current();
  static bool HasCurrent();

  // Services.
  PreferenceStore& Prefs() { return *services_.store; }
  DataFolder& Folder() { return *services_.folder; }
  DeviceClock& Clock() { return *services_.clock; }
  RandomSource& Random() { return *services_.random; }
  AppServices& App() { return *services_.app; }
  TextResources& Resources() { return *services_.resources; }
  AudioSource& Audio() { return *services_.audio; }
  Analytics& AnalyticsOut() { return *services_.analytics; }
  NotificationScheduler& Notifications() { return *services_.notifications; }
  // The clients of the ad networks (and what serves them) and of the analytics services, each
  // registered at start-up under the interface it serves.
  ClientSet<AdvertClient>& Adverts() { return adverts_; }
  ClientSet<AnalyticsClient>& AnalyticsClients() { return analyticsClients_; }
  Operations& Ops() { return ops_; }
  void SetClock(std::unique_ptr<DeviceClock> clock) { services_.clock = std::move(clock); }

  // Scenes. The builder creates the objects and behaviours of the scene; when it returns,
  // every behaviour gets Awake in creation order, then Start in creation order.
  using SceneBuilder = std::function<void(Engine&)>;
  void RegisterScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }
  // Loads at the end of the current frame (or at once outside a frame).
  void LoadScene(int index);
  int ActiveScene() const { return sceneIndex_; }
  SceneObject* WorldRoot() const { return tree_.World(); }
  SceneObject* Canvas() const { return tree_.Canvas(); }

  // Objects.
  SceneObject* Create(const std::string& name, SceneObject* parent = nullptr) { return tree_.Create(name, parent); }
  SceneObject* CreateUi(const std::string& name, SceneObject* parent = nullptr);
  using Template = std::function<SceneObject*(Engine&, Vec3 position)>;
  SceneObject* Instantiate(const Template& tmpl, Vec3 position, SceneObject* parent = nullptr);
  // Deferred to the end of the frame; the object and its children read as gone after it.
  void Destroy(SceneObject* obj) {
    if (!tree_.IsRoot(obj)) lifecycle_.Destroy(obj);
  }
  SceneObject* FindWithTag(const std::string& tag) const { return tree_.FindWithTag(tag); }
  std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const { return tree_.FindAllWithTag(tag); }
  SceneObject* FindByName(const std::string& name) const { return tree_.FindByName(name); }

  // Named elements for diagnostics and the scripted runner's dump.
  void NameText(const std::string& field, SceneObject* textObject) { names_.NameText(field, textObject); }
  const std::map<std::string, ObjRef>& NamedTexts() const { return names_.Texts(); }
  // The scene's panels, dialogs and effects; emptied with the scene.
  DialogStack& Dialogs() { return dialogs_; }
  const DialogStack& Dialogs() const { return dialogs_; }

  // The frame.
  void Step(int64_t deltaTicks);
  // Steps one headless frame: exactly 1/60 s, with the ticks spread so that no time is lost.
  void StepHeadless() { Step(clock_.NextHeadlessDelta()); }
  uint64_t FrameCount() const { return clock_.Frame(); }
  bool InFrame() const { return inFrame_; }
  // Observer of the phases (tests pin their order with it).
  std::function<void(FramePhase)> phaseObserver;
  void SetRenderer(Renderer* r) { renderer_ = r; }
  // See Renderer::Prepare; nothing without a renderer (headless).
  void PrepareToShow(SceneObject* o) {
    if (renderer_ && o) renderer_->Prepare(*o);
  }

  // Time.
  float DeltaTime() const { return static_cast<float>(clock_.ScaledDelta()) / kTicksPerSecond; }
  float UnscaledDeltaTime() const { return static_cast<float>(clock_.UnscaledDelta()) / kTicksPerSecond; }
  float TimeSinceLevelLoad() const {
    return static_cast<float>(clock_.ScaledNow() - clock_.SceneLoadTick()) / kTicksPerSecond;
  }
  int64_t ScaledTicks() const { return clock_.ScaledNow(); }
  int64_t UnscaledTicks() const { return clock_.UnscaledNow(); }
  float timeScale = 1;

  // Routines, delayed and repeating calls (normally reached through Behaviour).
  uint64_t StartRoutine(Behaviour* owner, Routine routine) { return routines_.Start(owner, std::move(routine)); }
  void StopRoutine(uint64_t id) { routines_.Stop(id); }
  void StopRoutines(Behaviour* owner) { routines_.StopAll(owner); }
  int RunningRoutines(const Behaviour* owner) const { return routines_.Running(owner); }
  void Invoke(Behaviour* owner, const std::string& name, std::function<void()> fn, double delay, double period) {
    calls_.Schedule(owner, name, std::move(fn), delay, period);
  }
  void CancelInvoke(Behaviour* owner, const std::string* name) { calls_.Cancel(owner, name); }
  bool IsInvoking(const Behaviour* owner, const std::string& name) const { return calls_.Pending(owner, name); }

  // Tweens.
  using TweenSpec = ::TweenSpec;
  TweenHandle StartTween(const TweenSpec& desc) { return TweenHandle(this, tweens_.Start(desc)); }
  void SetTweenComplete(uint64_t id, std::function<void()> fn) { tweens_.SetComplete(id, std::move(fn)); }
  void SetTweenEase(uint64_t id, Ease ease) { tweens_.SetEase(id, ease); }
  bool TweenActive(uint64_t id) const { return tweens_.Active(id); }
  void CompleteTweens(SceneObject* obj) { tweens_.Complete(obj); }
  void KillTweens(SceneObject* obj) { tweens_.Kill(obj); }
  int TweenCount(SceneObject* obj) const { return tweens_.Count(obj); }

  // Input. Screen coordinates are pixels of the drawable, y down.
  void SetScreenSize(int width, int height) { viewport_.SetSize(width, height); }
  int ScreenWidth() const { return viewport_.Width(); }
  int ScreenHeight() const { return viewport_.Height(); }
  void QueuePointerDown(Vec3 screen) { input_.QueuePointerDown(screen); }
  void QueuePointerMove(Vec3 screen) { input_.QueuePointerMove(screen); }
  void QueuePointerUp(Vec3 screen) { input_.QueuePointerUp(screen); }
  // A tap (press and release) at a world point, as a finger on the board.
  void QueueTapWorld(Vec3 world) { input_.QueueTapWorld(world); }
  // Presses a button as a finger would (it must be shown and interactable when delivered).
  void QueuePress(SceneObject* button) { input_.QueuePress(button); }
  void QueueBack() { input_.QueueBack(); }
  void QueueWheel(Vec3 screen, float delta) { input_.QueueWheel(screen, delta); }
  void QueueKey(const std::string& name) { input_.QueueKey(name); }
  bool PointerHeld() const { return input_.PointerHeld(); }
  // Unscaled seconds since the last press, tap or key (very large before the first one), and
  // whether the player is quiet: nothing held and nothing pressed for `seconds`. Something
  // that opens by itself waits for a quiet player, or it takes the tap meant for a button.
  float SecondsSincePress() const {
    return lastPressTicks_ < 0 ? 1e9f : static_cast<float>(clock_.UnscaledNow() - lastPressTicks_) / kTicksPerSecond;
  }
  bool PlayerQuiet(float seconds) const { return !PointerHeld() && SecondsSincePress() >= seconds; }
  Vec3 PointerPosition() const { return input_.PointerPosition(); }
  bool BackPressed() const { return input_.BackPressed(); }
  bool KeyPressed(const std::string& name) const { return input_.KeyPressed(name); }
  // The interface element last pressed (null when none).
  SceneObject* LastPressed() const { return input_.LastPressed(); }
  void SetLastPressed(SceneObject* obj) { input_.SetLastPressed(obj); }
  // The topmost shown interface element under a screen point that takes input.
  // The button the keyboard's focus ring is on (null while the ring is not shown), and the ring.
  SceneObject* FocusedButton() const { return focus_.Focused(); }
  SceneObject* FocusRingObject() const { return focus_.Ring(); }
  SceneObject* UiHit(Vec3 screen) const { return input_.UiHit(screen); }
  // The topmost active collider under a world point.
  SceneObject* WorldHit(Vec3 world) const { return HitTests::WorldHit(tree_.World(), world); }
  bool IsButtonUsable(SceneObject* button) const { return HitTests::IsButtonUsable(button); }

  // Camera and canvas mapping.
  Camera camera;
  Vec3 ScreenToWorld(Vec3 screen) const { return viewport_.ScreenToWorld(screen); }
  Vec3 WorldToScreen(Vec3 world) const { return viewport_.WorldToScreen(world); }
  // Reference canvas (1080 x 1920, origin at its centre, y up) fitted into the screen.
  static constexpr float kCanvasWidth = Viewport::kCanvasWidth, kCanvasHeight = Viewport::kCanvasHeight;
  float CanvasScale() const { return viewport_.CanvasScale(); }
  Vec3 CanvasToScreen(Vec3 canvas) const { return viewport_.CanvasToScreen(canvas); }
  Vec3 ScreenToCanvas(Vec3 screen) const { return viewport_.ScreenToCanvas(screen); }
  // The world-space height the camera shows.
  float ViewHeight() const { return viewport_.ViewHeight(); }
  float ViewWidth() const { return viewport_.ViewWidth(); }

  // 2D queries and bodies.
  SceneObject* OverlapCircle(Vec3 center, float radius) const {
    return HitTests::OverlapCircle(tree_.World(), center, radius);
  }
  std::vector<SceneObject*> OverlapCircleAll(Vec3 center, float radius) const {
    return HitTests::OverlapCircleAll(tree_.World(), center, radius);
  }
  SceneObject* RaycastPoint(Vec3 point) const { return WorldHit(point); }
  void AddForce(SceneObject* obj, Vec3 force) { RigidBodies::AddForce(obj, force); }
  static constexpr float kGravity = RigidBodies::kGravity;
  static constexpr float kPhysicsStep = RigidBodies::kPhysicsStep;

  // Particles.
  void Emit(SceneObject* emitter, int count) { ParticleSystem::Emit(emitter, count); }

  // Application events, delivered to every live behaviour.
  void SendApplicationPause(bool paused) { lifecycle_.SendApplicationPause(paused); }
  void SendApplicationFocus(bool focused) { lifecycle_.SendApplicationFocus(focused); }

  // Internal: behaviour bookkeeping used by SceneObject.
  void RegisterBehaviour(Behaviour* b) { lifecycle_.Register(b); }
  void ActiveChanged(SceneObject* obj, bool nowActive) {
    lifecycle_.ActiveChanged(obj, nowActive, ParticleSystem::EmitOnEnable);
  }

 private:
  void DoLoadScene(int index);
  void TearDownScene();
  void Phase(FramePhase p) {
    if (phaseObserver) phaseObserver(p);
  }

  // Declared first so that it goes last: the services may still write into the folder.
  std::unique_ptr<ScratchFolder> scratch_;
  Services services_;
  // After the services: an analytics client writes into `analytics`.
  ClientSet<AdvertClient> adverts_;
  ClientSet<AnalyticsClient> analyticsClients_;
  Operations ops_;
  std::map<int, SceneBuilder> scenes_;
  int sceneIndex_ = -1;
  std::optional<int> pendingScene_;
  bool inFrame_ = false;
  int64_t lastPressTicks_ = -1;

  FrameClock clock_;
  IdCounter ids_;
  SceneTree tree_{*this};
  SceneLifecycle lifecycle_;
  RoutineScheduler routines_{clock_, ids_};
  CallScheduler calls_{clock_, ids_};
  TweenRunner tweens_{clock_, ids_, inFrame_};
  Viewport viewport_{camera};
  InputDispatcher input_{tree_, viewport_, ops_};
  FocusRing focus_;
  DiagnosticNames names_;
  DialogStack dialogs_;
  Renderer* renderer_ = nullptr;
  Engine* previous_ = nullptr;
};

// Short forms that read like the game's own code.
namespace Time {
inline float deltaTime() { return Engine::Current().DeltaTime(); }
inline float unscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
inline float timeSinceLevelLoad() { return Engine::Current().TimeSinceLevelLoad(); }
}  // namespace Time
