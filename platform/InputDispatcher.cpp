// Input delivery: presses become clicks only when released over the same button and not
// spent scrolling; a drag starts after the finger has moved 10 pixels.
#include "platform/InputDispatcher.h"

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/DebugLog.h"
#include "platform/HitTests.h"
#include "platform/Operations.h"
#include "platform/SceneTree.h"
#include "platform/ScrollLayout.h"
#include "platform/Viewport.h"

namespace {
// Compared squared, and must be exceeded: a move of (6, 8) gives 36 + 64 = 100 and is still a
// press, while (7, 8) gives 113 and starts a drag.
constexpr float kDragThreshold = 10.0f;  // screen pixels
constexpr float kWheelStep = 160.0f;     // canvas pixels per wheel notch
}  // namespace

template <class F>
void InputDispatcher::EachListening(SceneObject* obj, F&& f) {
  for (auto& bh : obj->Behaviours())
    if (bh->enabled() && bh->started_) f(*bh);
}

SceneObject* InputDispatcher::UiHit(Vec3 screen) const {
  return HitTests::UiHit(tree_.Canvas(), viewport_.ScreenToCanvas(screen));
}

void InputDispatcher::Reset() {
  queue_.clear();
  keysThisFrame_.clear();
  lastPressed_ = {};
  pressedButton_ = {};
  pressedGreyed_ = {};
  dragCandidate_ = {};
  dragButton_ = {};
  dragging_ = false;
  pointerHeld_ = false;
}

void InputDispatcher::PointerDownOn(SceneObject* w) {
  EachListening(w, [](Behaviour& b) { b.OnPointerDown(); });
}

void InputDispatcher::Click(SceneObject* b) {
  // Set before the operation runs, so code called by the click already finds this button in
  // LastPressed.
  lastPressed_ = b;
  if (!b->button->operation.empty()) {
    std::vector<int> args;
    if (b->button->argument) args.push_back(*b->button->argument);
    std::string err;
    if (!ops_.Call(b->button->operation, args, &err)) DebugLog::Log("Button " + b->name + ": " + err);
  } else if (b->button->onClick) {
    // Runs a copy, so the handler may replace onClick or remove the button while it is running.
    auto fn = b->button->onClick;
    fn();
  }
}

bool InputDispatcher::Greyed(const SceneObject* b) {
  return b && !b->IsDestroyed() && b->button && !b->button->interactable && !b->button->greyedOperation.empty() &&
         b->ActiveInHierarchy();
}

void InputDispatcher::ClickGreyed(SceneObject* b) {
  if (!Greyed(b)) return;
  lastPressed_ = b;
  std::string err;
  if (!ops_.Call(b->button->greyedOperation, {}, &err)) DebugLog::Log("Greyed button " + b->name + ": " + err);
}

void InputDispatcher::RunDragOperation(SceneObject* b, const std::string& op) {
  if (op.empty()) return;
  std::string err;
  if (!ops_.Call(op, {}, &err)) DebugLog::Log("Drag on " + b->name + ": " + err);
}

void InputDispatcher::Deliver() {
  // These answers last one frame: they are cleared before any event is handled and then hold until
  // the next Deliver.
  backThisFrame_ = false;
  pointerDownThisFrame_ = false;
  pressedThisFrame_ = false;
  keysThisFrame_.clear();
  while (!queue_.empty()) {
    // Copied and popped before handling, so a handler may queue more events, which are delivered
    // in this same pass, or call Reset, which ends it.
    Event ev = queue_.front();
    queue_.pop_front();
    if (ev.kind != Event::Move && ev.kind != Event::Up && ev.kind != Event::Wheel) pressedThisFrame_ = true;
    switch (ev.kind) {
      case Event::Back: backThisFrame_ = true; break;
      case Event::Key: keysThisFrame_.push_back(ev.key); break;
      case Event::Press:
        // Whether the button can be pressed is asked at delivery, not when the press was queued.
        if (HitTests::IsButtonUsable(ev.target.Get())) Click(ev.target.Get());
        else ClickGreyed(ev.target.Get());
        break;
      case Event::Down: Down(ev.point); break;
      case Event::Move: Move(ev.point); break;
      case Event::Up: Up(ev.point); break;
      case Event::TapWorld: TapWorld(ev.point); break;
      case Event::Wheel: ScrollLayout::ScrollBy(ScrollLayout::Enclosing(UiHit(ev.point)), ev.amount * kWheelStep); break;
    }
  }
}

void InputDispatcher::Down(Vec3 point) {
  pointerDownThisFrame_ = true;
  pointerHeld_ = true;
  pointerPos_ = point;
  pressPos_ = point;
  lastDragPos_ = point;
  dragging_ = false;
  SceneObject* hit = UiHit(point);
  pressedButton_ = {};
  pressedGreyed_ = {};
  dragCandidate_ = {};
  dragButton_ = {};
  // The interface is tried first, and a hit there, button or not, keeps the press from reaching
  // the world behind it.
  if (hit) {
    SceneObject* b = HitTests::OwningButton(hit);
    if (Greyed(b)) pressedGreyed_ = b;
    if (HitTests::IsButtonUsable(b)) {
      pressedButton_ = b;
      b->button->pressed = true;
      if (b->button->Draggable()) dragButton_ = b;
    }
    // The object hit is the candidate, not its button, so a drag can also begin on interface
    // objects outside any button.
    dragCandidate_ = hit;
  } else if (SceneObject* w = HitTests::WorldHit(tree_.World(), viewport_.ScreenToWorld(point))) {
    PointerDownOn(w);
  }
}

void InputDispatcher::Move(Vec3 point) {
  pointerPos_ = point;
  SceneObject* c = dragCandidate_.Get();
  if (c && pointerHeld_) {
    float dx = point.x - pressPos_.x, dy = point.y - pressPos_.y;
    // The move that crosses the threshold only begins the drag; OnDrag and the drag operation
    // start with the next one.
    if (!dragging_ && dx * dx + dy * dy > kDragThreshold * kDragThreshold) {
      dragging_ = true;
      EachListening(c, [&](Behaviour& b) { b.OnBeginDrag(point); });
      if (SceneObject* db = dragButton_.Get()) RunDragOperation(db, db->button->beginDragOperation);
    } else if (dragging_) {
      EachListening(c, [&](Behaviour& b) { b.OnDrag(point); });
      if (SceneObject* db = dragButton_.Get()) RunDragOperation(db, db->button->dragOperation);
    }
    // Dragging a list scrolls it: content follows the finger.
    if (dragging_) ScrollLayout::ScrollBy(ScrollLayout::Enclosing(c), (point.y - lastDragPos_.y) / viewport_.CanvasScale());
  }
  // Updated on moves below the threshold too, so a list does not jump when the drag begins. With a
  // press at y 100 and moves to 106 and 112, the second starts the drag and scrolls by 6 screen
  // pixels, not 12.
  lastDragPos_ = point;
}

void InputDispatcher::Up(Vec3 point) {
  pointerHeld_ = false;
  pointerPos_ = point;
  SceneObject* c = dragCandidate_.Get();
  if (c && dragging_) EachListening(c, [&](Behaviour& b) { b.OnEndDrag(point); });
  // The end goes to the button even when the gesture hid it on the way (a drag begun on it
  // ends on it, wherever it is released).
  SceneObject* db = dragButton_.Get();
  if (db && dragging_) RunDragOperation(db, db->button->endDragOperation);
  if (SceneObject* pb = pressedButton_.Get()) {
    // The held look ends on release whether or not a click follows.
    pb->button->pressed = false;
    bool inside = false;
    // Walks up from the object under the finger, so a release over a child of the button, such as
    // its label, still counts as inside.
    for (SceneObject* h = UiHit(point); h; h = h->Parent())
      if (h == pb) inside = true;
    // A drag spoils the click only inside a scroll view or when this button ran its own drag
    // operations. On other buttons, a finger that wanders and comes back still clicks.
    bool scrolled = dragging_ && ScrollLayout::Enclosing(pb) != nullptr;
    if (inside && !scrolled && !(dragging_ && db == pb) && HitTests::IsButtonUsable(pb)) Click(pb);
  }
  // Stricter than a usable button: any drag cancels it. ClickGreyed checks the state again, so a
  // button that became usable during the press does nothing here.
  if (SceneObject* g = pressedGreyed_.Get(); g && !dragging_) {
    bool inside = false;
    for (SceneObject* h = UiHit(point); h; h = h->Parent())
      if (h == g) inside = true;
    if (inside) ClickGreyed(g);
  }
  pressedButton_ = {};
  pressedGreyed_ = {};
  dragCandidate_ = {};
  dragButton_ = {};
  dragging_ = false;
}

void InputDispatcher::TapWorld(Vec3 world) {
  // Taken to the screen so that interface covering the point receives the tap, as with a finger.
  // The tap acts at once, with no hold, drag or release to follow.
  Vec3 screen = viewport_.WorldToScreen(world);
  pointerPos_ = screen;
  if (SceneObject* hit = UiHit(screen)) {
    SceneObject* b = HitTests::OwningButton(hit);
    if (HitTests::IsButtonUsable(b)) Click(b);
    else ClickGreyed(b);
  } else if (SceneObject* w = HitTests::WorldHit(tree_.World(), world)) {
    PointerDownOn(w);
  }
}
