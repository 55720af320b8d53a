// The game controller's start-up and the road of a level from a tap to a board being built.
#include "game/GameController.h"

#include <cmath>
#include <cstdio>

#include "aids/PowerUps.h"
#include "aids/Tutorial_M.h"
#include "board/behaviours/InitializeLevel.h"
#include "game/LevelCatalogue.h"
#include "game/StaticStrings.h"
#include "menus/MenuController.h"
#include "menus/SoundsManager.h"
#include "persistence/StoredRanges.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "rewards/GiftClock.h"
#include "rewards/GiftsController.h"
#include "services/MyGameAnalytics.h"

void SetText(SceneObject* obj, const std::string& value) {
  if (obj && obj->text) {
    obj->text->text = value;
  }
}

std::string GetText(SceneObject* obj) { return obj && obj->text ? obj->text->text : std::string(); }

std::string FormatNumber(float value) {
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e9f)
    return std::to_string(static_cast<long long>(value));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
  return buf;
}

GameController::GameController() = default;

GameController::~GameController() {
  if (self == this) self = nullptr;
}

void GameController::Awake() { self = this; }

void GameController::Start() {
  auto& prefs = engine().Prefs();
  // Stored values are counts, prices and level numbers; out-of-range ones are clamped first.
  StoredRanges::ClampAll(prefs, MAX_LEVEL);
  self = this;
  BulbInfoTutorial = false;
  // NotificationBtn flips the flag, so the flag is set to the opposite of the wanted state first.
  int n = prefs.GetInt(Notification_OFF_Key, 0);
  if (n == 0) {
    notification = false;
    NotificationBtn();
  } else if (n == 1) {
    notification = true;
    NotificationBtn();
  }
  bool tutorialDone = prefs.GetInt(StaticStrings::First_Time_Tutorial_Complete_Key, 0) != 0 &&
                      prefs.GetInt(StaticStrings::M_Tutorial_Key, 0) != 0;
  if (TutorialBtn && TutorialBtn->button) TutorialBtn->button->interactable = tutorialDone;
  if (prefs.GetInt(FreeCoinsWithFb_Key) == 1) ShowFbLikePaid();
  if (prefs.GetInt(StaticStrings::First_Time_Tutorial_Complete_Key, 0) == 1) {
    prefs.SetInt(StaticStrings::M_Tutorial_Key, 1);
    if (TutorialBtn && TutorialBtn->button) TutorialBtn->button->interactable = true;
  }
  // A replay of the tutorial never outlives its run: one left by quitting is ended here, or
  // the next-level button would start the same level for ever.
  if (prefs.GetInt(StaticStrings::settingBtnTutorial_Key, 0) == 1 &&
      prefs.GetInt(StaticStrings::First_Time_Tutorial_Complete_Key, 0) == 1) {
    prefs.SetInt(StaticStrings::settingBtnTutorial_Key, 0);
    prefs.SetInt(StaticStrings::M_Tutorial_Lvl_Key, 3);
  }
  DateTime today = engine().Clock().LocalNow();
  if (!GiftClock::DailyRewardOffered(today, prefs.GetInt("rewardDay", 0), prefs.GetInt("rewardYear", 0)) && btnDailyReward)
    btnDailyReward->SetActive(false);
  if (rateDialog) rateDialog->SetActive(false);
  askForRate = prefs.GetInt("rated", 0) == 0;
  prefs.SetInt("playCount", StoredRanges::AddSaturating(prefs.GetInt("playCount", 0), 1));
  Coins = prefs.GetInt("myCoins", 100);
  if (prefs.GetInt("firstLoad", 0) == 0) {
    int unlocked = prefs.GetInt("unlockedLevel", 1);
    int grant = 100;
    if (unlocked >= 60)
      grant = 500;
    else if (unlocked >= 10)
      grant = (unlocked / 10) * 100;
    SetCoins(grant);
    prefs.SetInt("firstLoad", 1);
    if (powerUps) powerUps->FirstLoad();
  }
  if (prefs.GetInt(StaticStrings::M_Tutorial_Key, 0) != 0) LevelUnlocker();
  RefreshCoinTexts();
}

void GameController::SetCoins(int coins, CoinTexts texts) {
  Coins = StoredRanges::AddAmount(coins, 0);
  engine().Prefs().SetInt("myCoins", Coins);
  RefreshCoinTexts(texts);
}

void GameController::AddCoins(int amount, CoinTexts texts) { SetCoins(StoredRanges::AddAmount(Coins, amount), texts); }

void GameController::RefreshCoinTexts(CoinTexts texts) {
  std::string c = std::to_string(Coins);
  SetText(txtCoins, c);
  SetText(txtCoins_M, c);
  if (texts == CoinTexts::All)
    for (SceneObject* t : txtCoins_M2) SetText(t, c);
}

void GameController::BtnPlay() {
  auto& prefs = engine().Prefs();
  if (prefs.GetInt(StaticStrings::M_Tutorial_Key, 0) != 0) {
    int unlocked = prefs.GetInt("unlockedLevel", 1);
    if (unlocked < MAX_LEVEL) {
      BtnStartLevel(unlocked, false);
    } else {
      if (moreGamesDialog) moreGamesDialog->SetActive(true);
      if (MenuController::self) MenuController::self->ChangeMenu(static_cast<int>(MenuState::LEVEL_SELECTION));
    }
  } else {
    prefs.SetInt(StaticStrings::M_Tutorial_Lvl_Key, 1);
    M_TutorialStart(prefs.GetInt(StaticStrings::M_Tutorial_Lvl_Key, 0));
  }
  if (SoundsManager::self) SoundsManager::self->PlayButtonSound();
}

void GameController::BtnStartLevel(int levelNum, bool isfromLevelScreen) {
  auto& prefs = engine().Prefs();
  // There is no board outside the campaign: such a level is refused like a locked one.
  if (levelNum < 1 || levelNum > MAX_LEVEL) {
    DebugLog::Log("BtnStartLevel: level " + std::to_string(levelNum) + " is outside 1 to " +
                  std::to_string(MAX_LEVEL) + "; not started");
    if (MenuController::self)
      MenuController::self->ShowMessage("Level " + std::to_string(levelNum) +
                                        " is locked!\nClear previous levels first.");
    return;
  }
  // The lock check looks at the lock icon of the button that was pressed.
  if (isfromLevelScreen) {
    SceneObject* pressed = engine().LastPressed();
    if (!pressed) {
      DebugLog::Log("BtnStartLevel: no pressed level button to check the lock of; starting level " +
                    std::to_string(levelNum) + " as unlocked");
    } else if (SceneObject* lock = pressed->Child(1);
               lock && lock->ActiveSelf() && levelNum > prefs.GetInt("unlockedLevel", 1)) {
      // (The newly unlocked level shows its lock for the list's opening; it is open all the same.)
      if (MenuController::self)
        MenuController::self->ShowMessage("Level " + std::to_string(levelNum) +
                                          " is locked!\nClear previous levels first.");
      return;
    }
  }
  const int levelBefore = lastLevel;
  lastLevel = levelNum;
  CleanScene();
  levelByNumber = true;
  if (Tutorial_M::instance) Tutorial_M::instance->ClearLists();
  if (levelSkipDialog) levelSkipDialog->SetActive(false);
  if (earnCoinsDialog) earnCoinsDialog->SetActive(false);
  if (btnSkipLevel) btnSkipLevel->SetActive(levelNum >= prefs.GetInt("unlockedLevel", 1));
  rewardCoins = 0;
  // The board builds over the following frames; the rest runs at once.
  LevelCatalogue::Apply(*this, levelNum);
  // A level whose board cannot be read has said so in the message box; the player stays on
  // the screen they came from instead of an empty playing screen.
  if (initializer && initializer->BoardRefused()) {
    lastLevel = levelBefore;
    return;
  }
  SetText(levelTask2, "");
  SetText(levelTask1, "");
  switch (levelType) {
    case LevelType::NONE:
      levelTime = 0;
      allowedMoves = 0;
      SetText(levelTask1, "Arrange all tiles");
      SetText(levelDesc, "Arrange all tiles");
      break;
    case LevelType::TIME: SetText(levelDesc, "Arrange all tiles in " + FormatNumber(levelTime) + " seconds"); break;
    case LevelType::MOVES:
      SetText(levelDesc, "Arrange all tiles in " + std::to_string(allowedMoves) + " moves");
      break;
    case LevelType::TIME_MOVES:
      SetText(levelDesc, "Arrange all tiles in " + std::to_string(allowedMoves) + " moves and " +
                             FormatNumber(levelTime) + " seconds");
      break;
  }
  if (levelReward) {
    if (rewardCoins < 1) {
      levelReward->SetActive(false);
    } else {
      levelReward->SetActive(true);
      SceneObject* badge = levelReward->Child(1);
      SetText(badge ? badge->Child(0) : nullptr, std::to_string(rewardCoins));
    }
  }
  SetText(levelTitle, "Level " + std::to_string(levelNum));
  if (MenuController::self) {
    MenuController::self->ChangeMenu(static_cast<int>(MenuState::IN_GAME));
    MenuController::self->StartLevelEvent(levelNum);
  }
  if (MyGameAnalytics::_instance) MyGameAnalytics::_instance->Event_Level(levelNum);
}

void GameController::OnClicklevelFromLevelScreen(int levelNum) { BtnStartLevel(levelNum, true); }

void GameController::BtnContinue() {
  if (SoundsManager::self) SoundsManager::self->PlayButtonSound();
  if (continueAction) continueAction();
}

void GameController::LoadLevel(const std::vector<int>& blockedCells, int algoNum) {
  isReady = false;
  CleanScene();
  if (initializer) initializer->InitializeHexTiles(blockedCells, algoNum);
}

void GameController::CleanScene() {
  // A player who leaves while the board is still being built or shuffled must not find its
  // tiles still arriving behind the menus, nor the shuffle prompt over the next level's build.
  if (initializer) initializer->StopRunning();
  // Whatever board was stored to continue belongs to the level being left, and its searches
  // are cancelled, not waited for: the next board opens at once.
  boardEvents.Raise(BoardEvents::Kind::Cleared);
  // The solve's display, the game over and the glow belong to the board being cleared.
  for (uint64_t id : levelTimers_) StopRoutine(id);
  levelTimers_.clear();
  glowInTile = false;
  levelEnded_ = false;
  skipped_ = false;
  solvedElsewhere = nullptr;
  if (StarthandMoveanim) StarthandMoveanim->SetActive(false);
  if (touchOverlay) touchOverlay->SetActive(false);
  for (auto* list : {&tiles, &fixedTiles, &bgTiles})
    for (auto& o : *list)
      if (o) engine().Destroy(o.Get());
  tiles.clear();
  fixedTiles.clear();
  bgTiles.clear();
  if (hintObject) hintObject->SetActive(false);
  if (powerUps) {
    for (SceneObject* t : {powerUps->stoneBreakerTxt, powerUps->portalTxt}) {
      SceneObject* widget = t && t->Parent() ? t->Parent()->Parent() : nullptr;
      if (widget) widget->SetActive(false);
    }
  }
}

std::vector<SceneObject*> GameController::PowerUpWidgets() const {
  // Each widget holds its count's badge, which holds the count.
  auto widget = [](SceneObject* t) { return t && t->Parent() ? t->Parent()->Parent() : nullptr; };
  return {powerUps ? widget(powerUps->stoneBreakerTxt) : nullptr, powerUps ? widget(powerUps->portalTxt) : nullptr};
}

void GameController::AfterLoadingLevel() {
  auto& prefs = engine().Prefs();
  std::vector<SceneObject*> widgets = PowerUpWidgets();
  SceneObject* hammer = widgets[0];
  SceneObject* portal = widgets[1];
  if (!engine().FindWithTag("stone")) {
    if (hammer) hammer->SetActive(false);
  } else {
    if (hammer) hammer->SetActive(true);
    if (prefs.GetInt(GiftsController::HammerActiveKey, 0) == 0) prefs.SetInt(GiftsController::HammerActiveKey, 1);
  }
  if (lastLevel < 4) {
    if (portal) portal->SetActive(false);
  } else {
    if (portal) portal->SetActive(true);
    if (prefs.GetInt(GiftsController::PortalActiveKey, 0) == 0) prefs.SetInt(GiftsController::PortalActiveKey, 1);
  }
}

void GameController::BackBtnOn_OR_Off(bool isactive) {
  if (BackBtnFinal) BackBtnFinal->SetActive(isactive);
}

void GameController::CallFunctionWithDelay(GeneralFunction func, float delay) {
  StartRoutine(FunctionWithDelay(std::move(func), delay));
}

Routine GameController::FunctionWithDelay(GeneralFunction func, float delay) {
  co_await WaitSeconds{delay};
  if (func) func();
}

void GameController::ExplodeEffect() {
  isReady = false;
  auto& rnd = engine().Random();
  for (SceneObject* t : engine().FindAllWithTag("tile")) {
    if (!t->body) t->body = RigidBody2D{};
    float x = rnd.Range(-50.0f, 50.0f);
    float y = rnd.Range(50.0f, 500.0f);
    engine().AddForce(t, {x, y, 0});
  }
}

void GameController::ParticleEffect_OFF() {
  if (ParticleEffect) ParticleEffect->SetActive(false);
}

void GameController::LevelUnlocker() {
  int u = engine().Prefs().GetInt("unlockedLevel", 1);
  if (!levels) return;
  for (auto& child : levels->Children()) {
    SceneObject* number = child->Child(0);
    SceneObject* lock = child->Child(1);
    int n = 0;
    const std::string t = GetText(number);
    try {
      size_t used = 0;
      n = std::stoi(t, &used);
      if (used != t.size()) n = 0;
    } catch (...) {
      n = 0;
    }
    if (lock) lock->SetActive(u < n);
    // A locked button keeps its number (the list dims it): a player sees which level it is.
    if (number) number->SetActive(true);
  }
}
