// Starting the guided tutorial's levels, and replaying the tutorial from the settings.
#include <string>

#include "aids/PowerUps.h"
#include "aids/Tutorial_M.h"
#include "board/behaviours/InitializeLevel.h"
#include "game/GameController.h"
#include "game/StaticStrings.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"

// Starts tutorial levels on the shared game controller and wraps a replay of them from the
// settings. M_TutorialStart writes the level values, builds the board through TutorialLoadLevel,
// fills the labels and then switches the menu to IN_GAME. TutorialStartAgain rewinds the tutorial
// preferences, and LeaveTutorialReplay puts them back from tutorialLvlBeforeReplay_. Between the
// two, settingBtnTutorial_Key holds 1 to mark the replay.
void GameController::M_TutorialStart(int levelNum) {
  auto& prefs = engine().Prefs();
  CleanScene();
  levelByNumber = false;
  if (Tutorial_M::instance) Tutorial_M::instance->ClearLists();
  if (levelSkipDialog) levelSkipDialog->SetActive(false);
  if (earnCoinsDialog) earnCoinsDialog->SetActive(false);
  int u = prefs.GetInt("unlockedLevel", 1);
  if (btnSkipLevel) btnSkipLevel->SetActive(levelNum >= u);
  // Stays 0 for a level number other than 1 or 2, which hides the reward badge below.
  rewardCoins = 0;
  // Both tutorial levels use the same three-cell board; the shuffle scripts differ.
  if (levelNum == 1 || levelNum == 2) {
    if (initializer) {
      // Set before the load, because the call that builds the board passes only the blocked cells
      // and the script number.
      initializer->totalTiles = 3;
      initializer->factor = 3;
    }
    TutorialLoadLevel({}, 0);
    levelCost = 20;
    levelType = LevelType::NONE;
    rewardCoins = 10;
  }
  SetText(levelTask1, "");
  SetText(levelTask2, "");
  if (levelType == LevelType::NONE) {
    levelTime = 0;
    allowedMoves = 0;
    SetText(levelTask1, "Arrange all tiles");
    SetText(levelDesc, "Arrange all tiles");
  }
  // A replay after real progress pays a quarter.
  if (levelNum < u && rewardCoins != 0) rewardCoins = rewardCoins / 4;
  // A first play shows 10. A replay shows 2, as integer division drops the rest of 10 / 4.
  if (levelReward) {
    if (rewardCoins <= 0) {
      levelReward->SetActive(false);
    } else {
      levelReward->SetActive(true);
      SceneObject* badge = levelReward->Child(1);
      SetText(badge ? badge->Child(0) : nullptr, std::to_string(rewardCoins));
    }
  }
  SetText(levelTitle, "Tutorial No " + std::to_string(levelNum));
  if (MenuController::self) {
    MenuController::self->ChangeMenu(static_cast<int>(MenuState::IN_GAME));
    MenuController::self->StartLevelEvent(levelNum);
  }
  // The portal button is found from its text, two parents up, and hidden for tutorial levels.
  SceneObject* t = powerUps ? powerUps->portalTxt : nullptr;
  if (SceneObject* portalButton = t && t->Parent() ? t->Parent()->Parent() : nullptr) portalButton->SetActive(false);
}

void GameController::TutorialLoadLevel(const std::vector<int>& blockedCells, int algoNum) {
  isReady = false;
  CleanScene();
  if (initializer) initializer->InitializeHexTiles(blockedCells, algoNum);
}

void GameController::TutorialStartAgain() {
  auto& prefs = engine().Prefs();
  if (MenuController::self) MenuController::self->SettingPanelClose();
  // Read before the next line overwrites it; 3 stands in when no level has been stored.
  tutorialLvlBeforeReplay_ = prefs.GetInt(StaticStrings::M_Tutorial_Lvl_Key, 3);
  prefs.SetInt(StaticStrings::M_Tutorial_Lvl_Key, 1);
  // Has to be 0 before M_TutorialStart, whose menu change reads it to decide on the back button.
  prefs.SetInt(StaticStrings::M_Tutorial_Key, 0);
  M_TutorialStart(prefs.GetInt(StaticStrings::M_Tutorial_Lvl_Key));
  prefs.SetInt(StaticStrings::LastLevel_key, lastLevel);
  prefs.SetInt(StaticStrings::settingBtnTutorial_Key, 1);
  if (TutorialBtn && TutorialBtn->button) TutorialBtn->button->interactable = false;
}

void GameController::LeaveTutorialReplay() {
  auto& prefs = engine().Prefs();
  // Outside a replay this returns at once, so the ways out of a level can call it unconditionally.
  if (prefs.GetInt(StaticStrings::settingBtnTutorial_Key, 0) != 1 ||
      prefs.GetInt(StaticStrings::First_Time_Tutorial_Complete_Key, 0) == 0)
    return;
  // Left half-way, a replay would keep the real levels playing as tutorial boards.
  prefs.SetInt(StaticStrings::M_Tutorial_Key, 1);
  prefs.SetInt(StaticStrings::M_Tutorial_Lvl_Key, tutorialLvlBeforeReplay_);
  prefs.SetInt(StaticStrings::settingBtnTutorial_Key, 0);
  if (TutorialBtn && TutorialBtn->button) TutorialBtn->button->interactable = true;
  if (Tutorial_M::instance) Tutorial_M::instance->TutorialFinshed();
}
