// The per-frame tick: glow fade, the idle hand pointer, and the time and move limits.
#include <cmath>
#include <string>

#include "game/GameController.h"
#include "game/StaticStrings.h"
#include "aids/Tutorials.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "platform/HouseAdNetwork.h"
#include "services/MyGameAnalytics.h"

namespace {
// Whole seconds, a half going to the even neighbour (the default rounding mode).
std::string Seconds(float t) { return std::to_string(static_cast<long long>(std::nearbyint(t))); }
}  // namespace

void GameController::Update() {
  const float dt = engine().DeltaTime();
  // The glow of a solved board runs whether or not the board is ready.
  if (glowInTile) {
    if (alpha < 1) {
      alpha += dt * alphaTime;
      GlowTile(alpha);
    } else {
      GlowTile(1);
      glowInTile = false;
    }
  }
  // Leaving the playing screen (pause included) stops the board; the tick goes on once.
  if (!isReady) {
    // The idle hand points at a board in play only: not before the shuffle, nor under the
    // end cards.
    timer = 0;
    if (StarthandMoveanim && StarthandMoveanim->ActiveSelf()) StarthandMoveanim->SetActive(false);
    return;
  }
  if (MenuController::self && MenuController::self->selectedMenu != MenuState::IN_GAME) isReady = false;
  // A card the player has to read or close first must not cost time (nor nag with the hand).
  if (BoardHeld()) {
    timer = 0;
    if (StarthandMoveanim && StarthandMoveanim->ActiveSelf()) StarthandMoveanim->SetActive(false);
    return;
  }
  // The idle reminder is only for players past the guided tutorial.
  if (engine().Prefs().GetInt(StaticStrings::M_Tutorial_Key, 0) == 1) {
    timer += dt;
    if (timer >= timeForUser && StarthandMoveanim) StarthandMoveanim->SetActive(true);
    if (engine().PointerHeld()) {
      timer = 0;
      if (StarthandMoveanim) StarthandMoveanim->SetActive(false);
    }
  }
  TickLimits();
}

bool GameController::BoardHeld() const {
  if (BulbInfoTutorial) return true;
  if (tutorials && tutorials->IsTutorialVisible()) return true;
  const HouseAdNetwork* house = engine().Adverts().Find<HouseAdNetwork>();
  const HouseAdNetwork::Card* card = house ? house->CurrentCard() : nullptr;
  return card && card->shown;
}

void GameController::TickLimits() {
  const float dt = engine().DeltaTime();
  bool over = false;
  bool reported = false;
  switch (levelType) {
    case LevelType::NONE:
      SetText(levelTask1, "");
      SetText(levelTask2, "");
      break;
    case LevelType::TIME:
      levelTime -= dt;
      SetText(levelTask1, "Time: " + Seconds(levelTime));
      SetText(levelTask2, "");
      over = reported = levelTime < 0;
      break;
    case LevelType::MOVES:
      SetText(levelTask1, "Moves: " + std::to_string(allowedMoves));
      SetText(levelTask2, "");
      over = reported = allowedMoves <= 0;
      break;
    case LevelType::TIME_MOVES:
      levelTime -= dt;
      SetText(levelTask1, "Time: " + Seconds(levelTime));
      SetText(levelTask2, "Moves: " + std::to_string(allowedMoves));
      over = levelTime < 0 || allowedMoves <= 0;
      break;
  }
  if (!over) return;
  const bool outOfTime = (levelType == LevelType::TIME || levelType == LevelType::TIME_MOVES) && levelTime < 0;
  SetText(gameOverReason, outOfTime ? "Out of time!" : "Out of moves!");
  // Clearing isReady first makes the game over happen once: later ticks stop before the limits.
  isReady = false;
  levelEnded_ = true;
  ExplodeEffect();
  levelTimers_.push_back(StartRoutine(FunctionWithDelay(
      [] {
        if (MenuController::self) MenuController::self->ChangeMenu(static_cast<int>(MenuState::GAME_OVER));
      },
      1.0f)));
  if (reported && MyGameAnalytics::_instance) MyGameAnalytics::_instance->EndGameRound(engine().Prefs().GetInt("myCoins"));
}
