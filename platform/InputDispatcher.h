// Input of an engine: queued pointer, tap, press, back, key and wheel events, delivered as taps on
// colliders, button clicks, drag gestures, scrolling and keys pressed in the frame's input phase.
#pragma once
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/HitTests.h"
#include "platform/SceneObject.h"
#include "platform/Vec3.h"

class Operations;
class SceneTree;
class Viewport;

class InputDispatcher {
 public:
  InputDispatcher(const SceneTree& tree, const Viewport& viewport, Operations& ops)
      : tree_(tree), viewport_(viewport), ops_(ops) {}

  void QueuePointerDown(Vec3 screen) { queue_.push_back({Event::Down, screen, {}, 0, {}}); }
  void QueuePointerMove(Vec3 screen) { queue_.push_back({Event::Move, screen, {}, 0, {}}); }
  void QueuePointerUp(Vec3 screen) { queue_.push_back({Event::Up, screen, {}, 0, {}}); }
  void QueueTapWorld(Vec3 world) { queue_.push_back({Event::TapWorld, world, {}, 0, {}}); }
  void QueuePress(SceneObject* button) { queue_.push_back({Event::Press, {}, ObjRef(button), 0, {}}); }
  void QueueBack() { queue_.push_back({Event::Back, {}, {}, 0, {}}); }
  void QueueWheel(Vec3 screen, float delta) { queue_.push_back({Event::Wheel, screen, {}, delta, {}}); }
  // A key by its name ("kp7", "q", "ctrl+z", "tab", "enter", ...), as the backend names it.
  void QueueKey(const std::string& name) { queue_.push_back({Event::Key, {}, {}, 0, name}); }

  // Delivers everything queued, in order.
  void Deliver();
  // Clicks a shown, interactable button now, as a finger's press and release on it would.
  void PressNow(SceneObject* button) {
    if (HitTests::IsButtonUsable(button)) Click(button);
  }
  // Whether a finger or the mouse went down in this frame's input phase.
  bool PointerDownThisFrame() const { return pointerDownThisFrame_; }
  // Whether anything a player does to choose (a finger down, a button press, a tap, a key)
  // arrived in this frame's input phase.
  bool PressedThisFrame() const { return pressedThisFrame_; }
  const std::vector<std::string>& KeysThisFrame() const { return keysThisFrame_; }
  // Forgets the queue and every gesture in progress (a new scene).
  void Reset();

  bool PointerHeld() const { return pointerHeld_; }
  Vec3 PointerPosition() const { return pointerPos_; }
  bool BackPressed() const { return backThisFrame_; }
  // Whether the key was pressed in this frame's input phase.
  bool KeyPressed(const std::string& name) const {
    return std::find(keysThisFrame_.begin(), keysThisFrame_.end(), name) != keysThisFrame_.end();
  }
  SceneObject* LastPressed() const { return lastPressed_.Get(); }
  void SetLastPressed(SceneObject* obj) { lastPressed_ = obj; }
  SceneObject* UiHit(Vec3 screen) const;

 private:
  struct Event {
    enum Kind { Down, Move, Up, TapWorld, Press, Back, Wheel, Key } kind;
    Vec3 point{};
    ObjRef target;
    float amount = 0;
    std::string key;
  };
  void Down(Vec3 screen);
  void Move(Vec3 screen);
  void Up(Vec3 screen);
  void TapWorld(Vec3 world);
  void Click(SceneObject* button);
  // A press on a shown button that cannot be pressed now: its greyed operation, if it has one.
  void ClickGreyed(SceneObject* button);
  static bool Greyed(const SceneObject* button);
  // Runs one of a dragged button's operations (none when `op` is empty).
  void RunDragOperation(SceneObject* button, const std::string& op);
  // A press on a collider of the board: its started, enabled behaviours hear it.
  static void PointerDownOn(SceneObject* obj);
  // Runs `f` on each started, enabled behaviour of the object (the ones that hear input).
  template <class F>
  static void EachListening(SceneObject* obj, F&& f);

  const SceneTree& tree_;
  const Viewport& viewport_;
  Operations& ops_;
  std::deque<Event> queue_;
  bool pointerHeld_ = false;
  Vec3 pointerPos_{};
  bool backThisFrame_ = false;
  bool pointerDownThisFrame_ = false;
  bool pressedThisFrame_ = false;
  std::vector<std::string> keysThisFrame_;
  ObjRef lastPressed_;
  ObjRef pressedButton_;
  ObjRef pressedGreyed_;
  ObjRef dragCandidate_;
  ObjRef dragButton_;  // the draggable button the press began on
  bool dragging_ = false;
  Vec3 pressPos_{};
  Vec3 lastDragPos_{};
};
