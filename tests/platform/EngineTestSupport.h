// Shared helpers of the engine tests: a recording behaviour, a journal of events and scene set-up.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"

// Ordered record of what ran, as "What:label" lines. Declare it before the Engine: the
// engine's teardown still runs OnDisable and OnDestroy, which write into it.
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& line) { lines.push_back(line); }
  void Clear() { lines.clear(); }
  bool Has(const std::string& line) const {
    for (auto& l : lines)
      if (l == line) return true;
    return false;
  }
  // Index of the first line equal to `line`, or -1.
  int IndexOf(const std::string& line) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return static_cast<int>(i);
    return -1;
  }
};

inline const char* PhaseName(FramePhase p) {
  switch (p) {
    case FramePhase::Input: return "Input";
    case FramePhase::Tick: return "Tick";
    case FramePhase::Routines: return "Routines";
    case FramePhase::Calls: return "Calls";
    case FramePhase::Tweens: return "Tweens";
    case FramePhase::Destroy: return "Destroy";
    case FramePhase::Draw: return "Draw";
  }
  return "?";
}

// A behaviour that writes every hook it receives into a journal and runs optional actions.
class Probe : public Behaviour {
 public:
  Probe(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  std::function<void()> onAwake, onStart, onUpdate, onDestroy, onPointerDown;
  // Hooks that are noisy in long runs can be left out of the journal.
  bool logUpdate = true;

  void Awake() override { Note("Awake"); if (onAwake) onAwake(); }
  void Start() override { Note("Start"); if (onStart) onStart(); }
  void Update() override {
    if (logUpdate) Note("Update");
    ++updates;
    if (onUpdate) onUpdate();
  }
  void OnEnable() override { Note("Enable"); }
  void OnDisable() override { Note("Disable"); }
  void OnDestroy() override { Note("Destroy"); if (onDestroy) onDestroy(); }
  void OnPointerDown() override { Note("PointerDown"); if (onPointerDown) onPointerDown(); }
  void OnBeginDrag(Vec3) override { Note("BeginDrag"); }
  void OnDrag(Vec3) override { Note("Drag"); }
  void OnEndDrag(Vec3) override { Note("EndDrag"); }

  const std::string& label() const { return label_; }
  int updates = 0;

 private:
  void Note(const std::string& what) {
    if (journal_) journal_->Add(what + ":" + label_);
  }
  Journal* journal_;
  std::string label_;
};

inline Probe* AddProbe(Engine& e, const std::string& name, Journal* journal, SceneObject* parent = nullptr) {
  return e.Create(name, parent)->AddBehaviour<Probe>(journal, name);
}

// Builds a scene with `build` and loads it at once (Awake and Start run before this returns).
inline void LoadTestScene(Engine& e, std::function<void(Engine&)> build) {
  e.RegisterScene(0, std::move(build));
  e.LoadScene(0);
}

inline void Frames(Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.StepHeadless();
}
