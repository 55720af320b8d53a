// Completion and progression: judging a solved board, the reward, the unlock, the move record,
// the level-complete screen, the rate prompt, interstitial pacing and the end-screen buttons.
#include <algorithm>
#include <string>

#include "aids/PowerUps.h"
#include "aids/Tutorial_M.h"
#include "game/BoardTiles.h"
#include "game/GameController.h"
#include "game/M_Constants.h"
#include "game/StaticStrings.h"
#include "menus/MenuController.h"
#include "menus/SoundsManager.h"
#include "persistence/CountSteps.h"
#include "persistence/StoredRanges.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "services/Ads_Controller.h"

bool GameController::AllTilesHome() const {
  for (const ObjRef& t : tiles)
    if (t && !BoardTiles::IsInPlace(t.Get())) return false;
  return true;
}

bool GameController::IsComplete() {
  const bool complete = AllTilesHome();
  if (self) self->isReady = !complete;
  return complete;
}

void GameController::CompleteCheck() {
  auto& prefs = engine().Prefs();
  // Every slide counts against the move limit, whatever the level type.
  if (!IsComplete()) {
    --allowedMoves;
    boardEvents.Raise(BoardEvents::Kind::Landed);
    HintPlacement();
    return;
  }
  isReady = false;
  levelEnded_ = true;
  // The move hint's arrows point at slides there are no more of.
  if (hintObject) hintObject->SetActive(false);
  levelTimers_.push_back(StartRoutine(GlowAllTile()));
  if (solvedElsewhere) {
    if (SoundsManager::self) SoundsManager::self->LevelCompleteSetParticleSound();
    solvedElsewhere(MoveCount);
    return;
  }
  levelTimers_.push_back(StartRoutine(FunctionWithDelay(
      [this] {
        if (coinsAnimation) coinsAnimation->SetActive(true);
        if (MenuController::self) MenuController::self->ChangeMenu(static_cast<int>(MenuState::LEVEL_COMPLETE));
        // A skip is not a win: its card comes without the confetti.
        if (ParticleEffect && !skipped_) ParticleEffect->SetActive(true);
        if (levelSetParticleEffect) levelSetParticleEffect->SetActive(false);
        Invoke("ParticleEffect_OFF", [this] { ParticleEffect_OFF(); }, 3.0f);
        if (askForRate) {
          auto& p = engine().Prefs();
          if (p.GetInt("playCount", 1) % 3 == 0 && p.GetInt("rated", 0) == 0 && rateDialog) rateDialog->SetActive(true);
        }
      },
      2.0f)));
  // The preference changes of one completion (coins, unlock, count) are saved together or
  // not at all; the record follows them, and the records' load brings the count into step.
  prefs.BeginBatch();
  const int reward = StoredRanges::AddAmount(Coins, rewardCoins) - Coins;
  if (powerUps)
    powerUps->AddCoins(reward);
  else
    AddCoins(reward);
  if (!skipped_) {
    if (levelSetParticleEffect) levelSetParticleEffect->SetActive(true);
    if (SoundsManager::self) SoundsManager::self->LevelCompleteSetParticleSound();
  }
  // The coin shower tells what was paid, on tutorial levels too (it would show an earlier
  // level's figure), and nothing when nothing was.
  if (coinsAnimation && coinsAnimation->ChildCount() > 0)
    SetText(coinsAnimation->Child(coinsAnimation->ChildCount() - 1),
            reward > 0 ? "+ " + std::to_string(reward) + " Coins" : "");
  // A guided tutorial level pays, and that is all; a level started by its number is itself.
  const bool tutorialBoard = prefs.GetInt(StaticStrings::M_Tutorial_Key, 0) == 0 && !levelByNumber;
  // Stars are for a level played to its end: not a tutorial board, not a paid skip.
  BoardEvents::Event solved{BoardEvents::Kind::Solved};
  solved.level = tutorialBoard || skipped_ ? 0 : lastLevel;
  solved.moves = MoveCount;
  boardEvents.Raise(solved);
  if (tutorialBoard) {
    prefs.CommitBatch();
    if (countSteps) countSteps->WarnIfUnsaved();
    return;
  }
  int unlocked = prefs.GetInt("unlockedLevel", 1);
  SetText(MovesCountText, "Your Moves: " + std::to_string(MoveCount));
  const size_t index = static_cast<size_t>(lastLevel - 1);
  if (lastLevel == unlocked) {
    // The frontier moves on by one. Record n is always level n's, whatever the count says.
    prefs.SetInt("unlockedLevel", StoredRanges::Clamp("unlockedLevel", unlocked + 1, MAX_LEVEL));
    int count = StoredRanges::AddSaturating(prefs.GetInt("LevelCountKey"), 1);
    prefs.SetInt("LevelCountKey", count);
    prefs.CommitBatch();
    if (count != lastLevel)
      DebugLog::Log("Records out of step: level " + std::to_string(lastLevel) + " is solved with " +
                    std::to_string(count - 1) + " records before it");
    if (countSteps) countSteps->SaveLevel(MoveCount, lastLevel);
  } else if (lastLevel >= 1 && index < moves.size() && moves[index] > 0) {
    prefs.CommitBatch();
    // A replay, compared with the stored best.
    int best = moves[index];
    if (MoveCount < best) {
      std::string t = " Previouse Best: " + std::to_string(best);
      if (countSteps) countSteps->gameControllermoves = moves;
      t += "\n Current Best: " + std::to_string(MoveCount);
      SetText(MovesCountText, t);
      if (countSteps) countSteps->EditeJsonMoves(lastLevel, MoveCount);
    } else {
      SetText(MovesCountText,
              "Your current Moves: " + std::to_string(MoveCount) + "\n Previouse Best: " + std::to_string(best));
    }
  } else {
    prefs.CommitBatch();
    // A solved level with no stored best (its record was lost or never written): this count
    // becomes its best, on its own line.
    if (countSteps && lastLevel >= 1 && lastLevel < unlocked) {
      countSteps->SaveLevel(MoveCount, lastLevel);
    } else {
      DebugLog::Log("No stored best for level " + std::to_string(lastLevel) + " (" + std::to_string(moves.size()) +
                    " records loaded); the count is not stored");
    }
  }
  if (countSteps) countSteps->WarnIfUnsaved();
  // A skipped level was not played to its end: no count of moves to show.
  if (skipped_) SetText(MovesCountText, "The board was solved for you");
  SetText(textLvltxt, std::to_string(lastLevel));
  LevelUnlocker();
  // With no advert ready the counter stays, so the next solved level asks again.
  if (insterstitialAdsIndex < M_Constants::Show_Interstitial_After_No) {
    ++insterstitialAdsIndex;
  } else if (Ads_Controller::instance && Ads_Controller::instance->Has_Interstitial()) {
    Ads_Controller::instance->Show_Interstitial();
    insterstitialAdsIndex = 0;
  }
}

void GameController::BtnNextLevel() {
  auto& prefs = engine().Prefs();
  if (prefs.GetInt(StaticStrings::M_Tutorial_Key, 0) != 0 || levelByNumber) {
    if (lastLevel < MAX_LEVEL) {
      if (prefs.GetInt(StaticStrings::settingBtnTutorial_Key, 0) == 1) {
        BtnStartLevel(lastLevel, false);
      } else {
        ++lastLevel;
        BtnStartLevel(lastLevel, false);
      }
    } else {
      if (moreGamesDialog) moreGamesDialog->SetActive(true);
      if (MenuController::self) MenuController::self->ChangeMenu(static_cast<int>(MenuState::LEVEL_SELECTION));
    }
  } else {
    int t = prefs.GetInt(StaticStrings::M_Tutorial_Lvl_Key) + 1;
    prefs.SetInt(StaticStrings::M_Tutorial_Lvl_Key, t);
    if (t < 3) {
      M_TutorialStart(t);
    } else {
      if (TutorialBtn && TutorialBtn->button) TutorialBtn->button->interactable = true;
      prefs.SetInt(StaticStrings::M_Tutorial_Key, 1);
      if (Tutorial_M::instance) Tutorial_M::instance->TutorialFinshed();
      if (prefs.GetInt(StaticStrings::First_Time_Tutorial_Complete_Key, 0) != 0) {
        // Replayed from the settings: back to the level the player left for it.
        prefs.SetInt(StaticStrings::settingBtnTutorial_Key, 0);
        // A replay started before any level was played has no level to go back to: the
        // player goes on at the frontier.
        if (lastLevel < 1) lastLevel = prefs.GetInt(StaticStrings::LastLevel_key, 0);
        if (lastLevel < 1) lastLevel = std::clamp(prefs.GetInt("unlockedLevel", 1), 1, MAX_LEVEL);
        BtnStartLevel(lastLevel, false);
      } else {
        prefs.SetInt(StaticStrings::First_Time_Tutorial_Complete_Key, 1);
        ++lastLevel;
        BtnStartLevel(lastLevel, false);
        LevelUnlocker();
      }
    }
  }
  if (SoundsManager::self) SoundsManager::self->PlayButtonSound();
}

void GameController::BtnReaload() {
  BtnStartLevel(lastLevel, false);
  if (SoundsManager::self) SoundsManager::self->PlayButtonSound();
}

void GameController::BtnExit() {
  engine().App().Quit();
  if (SoundsManager::self) SoundsManager::self->PlayButtonSound();
}
