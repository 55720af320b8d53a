// The level selection screen: scroll placement, current-level marker and the unlock animation.
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "menus/SoundsManager.h"
#include "platform/Engine.h"
#include "platform/ScrollLayout.h"

void MenuController::PrepareLevelList() {
  int u = engine().Prefs().GetInt("unlockedLevel", 1);
  int maxLevel = gameController ? gameController->MAX_LEVEL : 0;
  // Guarded: a button that cannot be reached skips the scroll and marker placement.
  SceneObject* list = levelsContainer ? levelsContainer->Child(1) : nullptr;
  SceneObject* b = list ? list->Child(u - 1) : nullptr;
  if (levelsContainer && levelsContainer->rect && b && scrollRect && scrollRect->scroll && scrollRect->rect) {
    // Our buttons hang below the top of the content; `-localPosition.y` is the depth of the
    // button's centre below that top. The position puts that button in the middle of the view.
    float pos = ScrollLayout::PositionCentring(scrollRect->rect->height, levelsContainer->rect->height, -b->localPosition.y);
    if (u > maxLevel - 10)
      pos = 0;
    else if (u <= 9)
      pos = 1;
    scrollRect->scroll->verticalNormalizedPosition = pos;
    if (currentLevel) currentLevel->SetPosition(b->Position());
  } else if (u > maxLevel - 10 && scrollRect && scrollRect->scroll) {
    // Every level solved: there is no button to centre, and the end of the list is what to show.
    scrollRect->scroll->verticalNormalizedPosition = 0;
  }
  if (currentLevel) currentLevel->SetActive(u <= maxLevel);
  // An opening still playing from an earlier visit would reset the buttons of this one.
  // (Ids are never reused, so stopping one that has ended already does nothing.)
  if (levelListRoutine_) StopRoutine(levelListRoutine_);
  levelListRoutine_ = StartRoutine(levelSelectionMenu());
}

Routine MenuController::levelSelectionMenu() {
  int u = engine().Prefs().GetInt("unlockedLevel", 1);
  auto button = [&](int i) { return allLevels ? allLevels->Child(i) : nullptr; };
  int count = allLevels ? allLevels->ChildCount() : 0;
  auto setChild = [](SceneObject* b, int idx, bool on) {
    if (b && b->Child(idx)) b->Child(idx)->SetActive(on);
  };
  // Every button shows its resting look at once, so an open level can be pressed while the
  // opening plays; locked buttons keep their numbers (dimmed by the list's look).
  for (int i = 0; i < count; ++i) {
    setChild(button(i), 0, true);
    setChild(button(i), 1, i >= u);
    setChild(button(i), 2, false);
  }
  if (SmokeParticle) SmokeParticle->SetActive(false);
  // Only the level unlocked since the list last played an unlock drops its lock, with the smoke
  // on its button and one sound.
  const bool fresh = u > unlockPlayedFor && u <= count;
  unlockPlayedFor = u;
  if (!fresh) co_return;
  ObjRef b(button(u - 1));
  setChild(b.Get(), 1, true);
  co_await WaitSeconds{0.5f};
  if (!b) co_return;
  setChild(b.Get(), 2, true);
  setChild(b.Get(), 1, false);
  if (SmokeParticle) {
    SmokeParticle->SetPosition(b->Position());
    SmokeParticle->SetActive(true);
  }
  if (SoundsManager::self) SoundsManager::self->levelunlocked();
  co_await WaitSeconds{1.0f};
  setChild(b.Get(), 2, false);
  if (SmokeParticle) SmokeParticle->SetActive(false);
  co_await WaitFrame{};
}

void MenuController::StartLevelEvent(int level) {
  AnalyticsEvent e;
  e.service = "platform";
  e.name = "playing_level";
  e.params = {{"level", std::to_string(level)}, {"time_elapsed", std::to_string(engine().TimeSinceLevelLoad())}};
  engine().AnalyticsOut().Send(std::move(e));
}
