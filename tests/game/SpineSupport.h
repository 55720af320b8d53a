// The real main scene on the headless engine with a fresh store and data folder, for spine tests.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/GameController.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "platform/StoreTestSupport.h"
#include "scene/Scenes.h"
#include "services/NetworkClients.h"

// A memory store that remembers the order of its writes, so start-up order can be seen.
class RecordingStore final : public PreferenceStore {
 public:
  explicit RecordingStore(const std::map<std::string, int>& initial) {
    for (auto& [k, v] : initial) mem_.SetInt(k, v);
  }
  int GetInt(const std::string& key, int defaultValue = 0) override { return mem_.GetInt(key, defaultValue); }
  void SetInt(const std::string& key, int value) override {
    writes.push_back(key);
    mem_.SetInt(key, value);
  }
  bool HasKey(const std::string& key) override { return mem_.HasKey(key); }
  void DeleteAll() override { mem_.DeleteAll(); }
  std::map<std::string, int> All() override { return mem_.All(); }
  std::vector<std::string> writes;

 private:
  MemoryPreferenceStore mem_;
};

// 2024-05-10 12:00:00 UTC.
constexpr int64_t kSpineClock = 1715342400;

class MainSceneRun {
 public:
  // `store` replaces the recording store (for a store on disk); `build` replaces the scene
  // builder of scene 1 (a test that wraps the real one).
  explicit MainSceneRun(const std::map<std::string, int>& stored = {}, std::unique_ptr<PreferenceStore> store = nullptr,
                        std::function<void(Engine&)> build = nullptr, const std::string& dataDir = "") {
    Engine::Services s;
    if (store) {
      s.store = std::move(store);
    } else {
      auto rec = std::make_unique<RecordingStore>(stored);
      recording_ = rec.get();
      s.store = std::move(rec);
    }
    s.folder = std::make_unique<DataFolder>(dataDir.empty() ? dir_.Path() : dataDir);
    s.clock = std::make_unique<SimulatedClock>(kSpineClock, [this] { return engine_ ? engine_->UnscaledTicks() : 0; });
    s.random = std::make_unique<RandomSource>(7);
    engine_ = std::make_unique<Engine>(std::move(s));
    NetworkClients::Register(*engine_);
    Scenes::Register(*engine_);
    if (build) engine_->RegisterScene(1, std::move(build));
    engine_->LoadScene(1);
  }
  MainSceneRun(const MainSceneRun&) = delete;
  MainSceneRun& operator=(const MainSceneRun&) = delete;

  Engine& engine() { return *engine_; }
  GameController& gc() { return *GameController::self; }
  RecordingStore* recording() { return recording_; }
  std::map<std::string, int> Prefs() { return engine_->Prefs().All(); }
  const std::string& DataDir() const { return dir_.Path(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->StepHeadless();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  MenuState Menu() const { return MenuController::self ? MenuController::self->selectedMenu : MenuState::MAIN; }

  bool Shown(const std::string& panel) const {
    for (auto& layer : engine_->Dialogs().Layers())
      if (layer.name == panel) return layer.panel && layer.panel->ActiveInHierarchy();
    ADD_FAILURE() << "no panel named " << panel;
    return false;
  }
  std::vector<std::string> ShownPanels() const { return engine_->Dialogs().Shown(); }
  std::string Text(const std::string& field) const {
    auto it = engine_->NamedTexts().find(field);
    if (it == engine_->NamedTexts().end() || !it->second) {
      ADD_FAILURE() << "no text named " << field;
      return "";
    }
    return it->second->text ? it->second->text->text : "";
  }

  // The shown, usable button of the canvas bound to `op` (and `arg`), as a finger finds it.
  SceneObject* FindButton(const std::string& op, std::optional<int> arg = std::nullopt) const {
    SceneObject* found = nullptr;
    std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
      if (!o->ActiveSelf() || o->IsDestroyed()) return;
      if (o->button && o->button->operation == op && engine_->IsButtonUsable(o) &&
          (!arg || o->button->argument == arg))
        found = o;
      for (auto& c : o->Children()) visit(c.get());
    };
    visit(engine_->Canvas());
    return found;
  }
  // Presses that button and runs the frame that delivers the press.
  bool Press(const std::string& op, std::optional<int> arg = std::nullopt) {
    SceneObject* b = FindButton(op, arg);
    if (!b) return false;
    engine_->QueuePress(b);
    engine_->StepHeadless();
    return true;
  }

 private:
  TempDir dir_;  // outlives the engine, whose teardown may still touch the folder
  RecordingStore* recording_ = nullptr;
  std::unique_ptr<Engine> engine_;
};
