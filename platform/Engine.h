// The engine behind every behaviour: scenes, the frame, time, routines, calls, tweens,
// input, camera, 2D queries, and the services from outside (store, folder, clock, random).
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/AppServices.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/DataFolder.h"
#include "platform/DeviceClock.h"
#include "platform/NotificationScheduler.h"
#include "platform/Operations.h"
#include "platform/PreferenceStore.h"
#include "platform/RandomSource.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/TextResources.h"
#include "platform/Tween.h"

// Engine time is counted in whole microsecond ticks.
constexpr int64_t kTicksPerSecond = 1000000;
int64_t SecondsToTicks(double seconds);

// The phases of one frame, in their fixed order.
enum class FramePhase { Input, Tick, Routines, Calls, Tweens, Destroy, Draw };

struct Camera {
  Vec3 position{0, 0, -10};
  float orthographicSize = 5;  // half the view height in world units
};

// Something that draws the scene (the window backend); headless runs have none.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Draw(Engine& engine) = 0;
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

  // Missing services get in-memory or default forms (memory store, temp-free folder ".", ...).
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
  Operations& Ops() { return ops_; }
  void SetClock(std::unique_ptr<DeviceClock> clock) { services_.clock = std::move(clock); }

  // Scenes. The builder creates the objects and behaviours of the scene; when it returns,
  // every behaviour gets Awake in creation order, then Start in creation order.
  using SceneBuilder = std::function<void(Engine&)>;
  void RegisterScene(int index, SceneBuilder builder);
  // Loads at the end of the current frame (or at once outside a frame).
  void LoadScene(int index);
  int ActiveScene() const { return sceneIndex_; }
  SceneObject* WorldRoot() const { return worldRoot_.get(); }
  SceneObject* Canvas() const { return canvasRoot_.get(); }

  // Objects.
  SceneObject* Create(const std::string& name, SceneObject* parent = nullptr);
  SceneObject* CreateUi(const std::string& name, SceneObject* parent = nullptr);
  using Template = std::function<SceneObject*(Engine&, Vec3 position)>;
  SceneObject* Instantiate(const Template& tmpl, Vec3 position, SceneObject* parent = nullptr);
  // Deferred to the end of the frame; the object and its children read as gone after it.
  void Destroy(SceneObject* obj);
  SceneObject* FindWithTag(const std::string& tag) const;
  std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
  SceneObject* FindByName(const std::string& name) const;

  // Named elements for diagnostics and the scripted runner's dump.
  void NameText(const std::string& field, SceneObject* textObject);
  void NamePanel(const std::string& name, SceneObject* panel);
  const std::map<std::string, ObjRef>& NamedTexts() const { return texts_; }
  const std::vector<std::pair<std::string, ObjRef>>& NamedPanels() const { return panels_; }

  // The frame.
  void Step(int64_t deltaTicks);
  // Steps one headless frame: exactly 1/60 s, with the ticks spread so that no time is lost.
  void StepHeadless();
  uint64_t FrameCount() const { return frame_; }
  bool InFrame() const { return inFrame_; }
  // Observer of the phases (tests pin their order with it).
  std::function<void(FramePhase)> phaseObserver;
  void SetRenderer(Renderer* r) { renderer_ = r; }

  // Time.
  float DeltaTime() const { return static_cast<float>(scaledDelta_) / kTicksPerSecond; }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_) / kTicksPerSecond; }
  float TimeSinceLevelLoad() const { return static_cast<float>(scaledNow_ - sceneLoadTick_) / kTicksPerSecond; }
  int64_t ScaledTicks() const { return scaledNow_; }
  int64_t UnscaledTicks() const { return unscaledNow_; }
  float timeScale = 1;

  // Routines, delayed and repeating calls (normally reached through Behaviour).
  uint64_t StartRoutine(Behaviour* owner, Routine routine);
  void StopRoutine(uint64_t id);
  void StopRoutines(Behaviour* owner);
  int RunningRoutines(const Behaviour* owner) const;
  void Invoke(Behaviour* owner, const std::string& name, std::function<void()> fn, double delay, double period);
  void CancelInvoke(Behaviour* owner, const std::string* name);
  bool IsInvoking(const Behaviour* owner, const std::string& name) const;

  // Tweens.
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
  TweenHandle StartTween(const TweenSpec& desc);
  void SetTweenComplete(uint64_t id, std::function<void()> fn);
  void SetTweenEase(uint64_t id, Ease ease);
  bool TweenActive(uint64_t id) const;
  void CompleteTweens(SceneObject* obj);
  void KillTweens(SceneObject* obj);
  int TweenCount(SceneObject* obj) const;

  // Input. Screen coordinates are pixels of the drawable, y down.
  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return screenW_; }
  int ScreenHeight() const { return screenH_; }
  void QueuePointerDown(Vec3 screen);
  void QueuePointerMove(Vec3 screen);
  void QueuePointerUp(Vec3 screen);
  // A tap (press and release) at a world point, as a finger on the board.
  void QueueTapWorld(Vec3 world);
  // Presses a button as a finger would (it must be shown and interactable when delivered).
  void QueuePress(SceneObject* button);
  void QueueBack();
  void QueueWheel(Vec3 screen, float delta);
  bool PointerHeld() const { return pointerHeld_; }
  Vec3 PointerPosition() const { return pointerPos_; }
  bool BackPressed() const { return backThisFrame_; }
  // The interface element last pressed (null when none).
  SceneObject* LastPressed() const { return lastPressed_.Get(); }
  void SetLastPressed(SceneObject* obj) { lastPressed_ = obj; }
  // The topmost shown interface element under a screen point that takes input.
  SceneObject* UiHit(Vec3 screen) const;
  // The topmost active collider under a world point.
  SceneObject* WorldHit(Vec3 world) const;
  bool IsButtonUsable(SceneObject* button) const;

  // Camera and canvas mapping.
  Camera camera;
  Vec3 ScreenToWorld(Vec3 screen) const;
  Vec3 WorldToScreen(Vec3 world) const;
  // Reference canvas (1080 x 1920, origin at its centre, y up) fitted into the screen.
  static constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;
  float CanvasScale() const;
  Vec3 CanvasToScreen(Vec3 canvas) const;
  Vec3 ScreenToCanvas(Vec3 screen) const;
  // The world-space height the camera shows.
  float ViewHeight() const { return camera.orthographicSize * 2; }
  float ViewWidth() const;

  // 2D queries and bodies.
  SceneObject* OverlapCircle(Vec3 center, float radius) const;
  std::vector<SceneObject*> OverlapCircleAll(Vec3 center, float radius) const;
  SceneObject* RaycastPoint(Vec3 point) const;
  void AddForce(SceneObject* obj, Vec3 force);
  static constexpr float kGravity = -9.81f;
  static constexpr float kPhysicsStep = 0.02f;

  // Particles.
  void Emit(SceneObject* emitter, int count);

  // Application events, delivered to every live behaviour.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);

  // Whether something changed since the last call (for renderers that skip idle frames).
  bool TakeDirty();
  void MarkDirty() { dirty_ = true; }

  // Internal: behaviour bookkeeping used by SceneObject.
  void RegisterBehaviour(Behaviour* b);
  void ActiveChanged(SceneObject* obj, bool nowActive);

 private:
  struct RoutineEntry {
    uint64_t id;
    Behaviour* owner;
    std::weak_ptr<SceneObject> object;
    Routine routine;
    bool dead = false;
  };
  struct CallEntry {
    uint64_t seq;
    Behaviour* owner;
    std::weak_ptr<SceneObject> object;
    std::string name;
    std::function<void()> fn;
    int64_t due;
    int64_t period;  // 0 for a single call
    bool dead = false;
  };
  struct TweenEntry {
    uint64_t id;
    TweenSpec desc;
    std::weak_ptr<SceneObject> object;
    Vec3 from{};
    float fromValue = 0;
    int64_t elapsed = 0;
    int64_t duration = 0;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
    bool started = false;
    bool dead = false;
    uint32_t shakeSeed = 0;
    uint64_t heldUntilFrame = 0;  // a tween made during a frame starts moving in the next one
  };
  struct InputEvent {
    enum Kind { Down, Move, Up, TapWorld, Press, Back, Wheel } kind;
    Vec3 point{};
    ObjRef target;
    float amount = 0;
  };

  void DeliverInput();
  void RunTicks();
  void RunRoutines();
  void RunCalls();
  void RunTweens(int64_t delta);
  void RunBodies(float dt);
  void FlushDestroyed();
  void DoLoadScene(int index);
  void TearDownScene();
  void DestroyNow(SceneObject* obj);
  void ApplyTween(TweenEntry& t, float progress);
  void FinishTween(TweenEntry& t);
  void ClickButton(SceneObject* button);
  void Phase(FramePhase p) {
    if (phaseObserver) phaseObserver(p);
  }
  bool ObjectAlive(const std::weak_ptr<SceneObject>& w) const;
  void CollectColliders(SceneObject* obj, std::vector<SceneObject*>& out) const;

  Services services_;
  Operations ops_;
  std::map<int, SceneBuilder> scenes_;
  int sceneIndex_ = -1;
  std::optional<int> pendingScene_;
  std::shared_ptr<SceneObject> worldRoot_, canvasRoot_;
  std::vector<Behaviour*> behaviours_;  // creation order
  bool behavioursDirty_ = false;
  uint64_t nextOrder_ = 1;
  bool building_ = false;
  std::vector<Behaviour*> toAwake_;
  std::vector<std::shared_ptr<SceneObject>> destroyQueue_;

  std::vector<RoutineEntry> routines_;
  std::vector<CallEntry> calls_;
  std::vector<TweenEntry> tweens_;
  uint64_t nextId_ = 1;

  std::deque<InputEvent> input_;
  int screenW_ = 540, screenH_ = 960;
  bool pointerHeld_ = false;
  Vec3 pointerPos_{};
  bool backThisFrame_ = false;
  ObjRef lastPressed_;
  ObjRef pressedButton_;
  ObjRef dragCandidate_;
  bool dragging_ = false;
  Vec3 pressPos_{};
  Vec3 lastDragPos_{};

  std::map<std::string, ObjRef> texts_;
  std::vector<std::pair<std::string, ObjRef>> panels_;

  uint64_t frame_ = 0;
  bool inFrame_ = false;
  int64_t unscaledNow_ = 0, scaledNow_ = 0, unscaledDelta_ = 0, scaledDelta_ = 0;
  int64_t sceneLoadTick_ = 0;
  double scaledRemainder_ = 0;
  uint64_t headlessFrames_ = 0;
  Renderer* renderer_ = nullptr;
  bool dirty_ = true;
  Engine* previous_ = nullptr;
};

// Short forms that read like the game's own code.
namespace Time {
inline float deltaTime() { return Engine::Current().DeltaTime(); }
inline float unscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
inline float timeSinceLevelLoad() { return Engine::Current().TimeSinceLevelLoad(); }
}  // namespace Time
