// The daily board: one board a calendar day, the same for every player, opened with its proven
// par, with a streak of days solved in a row, a calendar of the last days and a text to share.
//
// Field kinds: stored (DailyResults' keys and the "dailyBoard..." keys of the board left
// mid-play), scene-scoped (the buttons, card and panel below) and level-scoped (the day being
// played, its plan and its par).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "board/logic/BackgroundSearch.h"
#include "board/logic/DailyBoardPlan.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class BoardPar;
class GameController;

class DailyBoard : public Behaviour {
 public:
  // ---- scene references ----
  GameController* gc = nullptr;
  BoardPar* par = nullptr;                  // shows the day's proven par on the board
  SceneObject* playButton = nullptr;        // the main menu's "Daily"; child 0 its text
  std::vector<SceneObject*> buttonStars;    // today's stars on it, shown once solved
  SceneObject* progressLine = nullptr;      // "Finding the par..." while the board waits for it
  SceneObject* resultCard = nullptr;
  SceneObject* resultTitle = nullptr;
  SceneObject* resultMoves = nullptr;
  SceneObject* resultStreak = nullptr;
  std::vector<SceneObject*> resultStars;
  SceneObject* calendarPanel = nullptr;
  // One cell a day, the oldest first: child 0 the day of the month, children 1 to 3 its stars.
  std::vector<SceneObject*> calendarDays;
  SceneObject* calendarLongest = nullptr;

  void OnDestroy() override;
  void Start() override;
  void Update() override;

  // The main menu's button: today's board, or the one left unfinished today as it was left.
  void BtnPlayDaily();
  // The result card's buttons.
  void BtnShareDaily();
  void BtnDailyMenu();
  // The calendar of the last days, from the main menu or the result card.
  void BtnDailyCalendar();
  void CloseDailyCalendar();

  // Waits up to `seconds` of real time for the par of a board that waits for it. A run that
  // turns off BoardPar::searchEachBoard (a scripted one) takes the daily par only here.
  void Settle(double seconds);

  // What the dump shows of today.
  struct Today {
    boardlogic::CivilDate date;
    std::optional<int> par;  // of the board being played, once proven
    std::optional<int> best;
    int stars = 0;
    int streak = 0;
    int longestStreak = 0;
    bool solvedToday = false;
  };
  Today Summary();

  // Stored: the board left mid-play, kept for its day only.
  static constexpr const char* kBoardDateKey = "dailyBoardDate";
  static constexpr const char* kBoardMovesKey = "dailyBoardMoves";
  static std::string BoardCellKey(int cell) { return "dailyBoardCell" + std::to_string(cell); }

 private:
  enum class Phase { Idle, Building, Proving, Playing, Solved };
  boardlogic::CivilDate TodayDate() const;
  // The build has placed every cell: the board waits for its proof. False while it builds.
  bool TakeBuiltBoard();
  void StartProof();
  void TakeProof();
  void Open();
  void Place(const std::vector<int>& at);
  void Solved(int moves);
  void ShowResult();
  void RefreshButton(bool force = false);
  void RefreshCalendar();
  // The board as the solvers see it now, in the plan's cell order; empty when it cannot be read.
  std::vector<int> Arrangement() const;
  void SaveBoard();
  void ForgetBoard();
  // The stored board of `day`, when it is one of the plan's arrangements.
  std::optional<std::pair<std::vector<int>, int>> StoredBoard(const boardlogic::CivilDate& day);

  Phase phase_ = Phase::Idle;
  boardlogic::DailyPlan plan_;
  std::optional<int> par_;
  std::vector<int> parTaps_;  // a shortest solution of the day's arrangement
  // A board put back: its arrangement and moves, checked by the proof before it is used.
  std::optional<std::pair<std::vector<int>, int>> resume_;
  boardlogic::BackgroundSearch proof_;
  bool proofAsked_ = false;
  int64_t lastFrameTicks_ = 0;  // where the proof runs on the main loop: the last frame's time
  int lastMoves_ = 0;
  int solvedMoves_ = 0;
  int solvedStars_ = 0;
  std::vector<int> saved_;
  int shownKey_ = -1;
};
