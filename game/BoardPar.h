// The par of the board in play, the stars a solve earns against it, and the bulb's paid best-move hint, each found off the main thread.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "board/logic/BackgroundSearch.h"
#include "board/logic/SlideSolver.h"
#include "game/BoardEvents.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class BoardPar : public Behaviour {
 public:
  // What a best move costs.
  static constexpr int kBestMoveCost = 10;
  // The stored key of a level's best stars (1 to 3; absent until a solve earned some).
  static std::string StarsKey(int level) { return "parStars" + std::to_string(level); }
  // Stars for solving in `moves` slides a board whose least is `par`: 3 at par, 2 within one and
  // a half times par, 1 beyond.
  static int StarsFor(int moves, int par);

  // ---- scene references ----
  SceneObject* parText = nullptr;         // the playing screen's "Par 12", empty while unknown
  SceneObject* cardPar = nullptr;         // the level-complete card's par line
  std::vector<SceneObject*> cardStars;    // the card's three stars, the earned ones lit
  SceneObject* highlight = nullptr;       // the mark over the best move's tile
  // Each board's par search starts when the board opens and answers are taken each frame. A
  // scripted run turns it off so that it is repeatable: its searches start and answer only in
  // the runner's `search` command (Settle).
  static inline bool searchEachBoard = true;

  // Listens to the board events from here on.
  void Start() override;
  void OnDestroy() override;
  // Takes finished answers, keeps the mark over its tile and drops it after the next slide.
  void Update() override;

  // The board was handed to the player: its arrangement is the one the par is of.
  void BoardReady();
  // The par of the board just handed over is known already (proven before the hand-over): it
  // shows at once and no search of its own runs.
  void ProvenPar(int slides);
  // The board is cleared (a new board, leaving the level): its searches are cancelled, never
  // waited for.
  void BoardLeft();
  // A power-up changed the board: the par is no longer of the board being played.
  void BoardChanged();
  // The board was solved in `moves` slides as `level` (0 for a tutorial or skipped board: no
  // stars). Stars come now when the par is known, else when it arrives.
  void LevelSolved(int level, int moves);
  // The bulb's second tap: asks for the best move, paid when the mark shows.
  void BtnBestMove();

  // Starts the par search if it has not run, waits up to `seconds` of real time for the
  // searches asked so far and takes their answers. The runner's way to a repeatable par.
  void Settle(double seconds);

  std::optional<int> Par() const { return par_; }
  // The tile (index into the tile list) the mark is over, or -1.
  int MarkedTile() const { return markedTile_; }

 private:
  // The board as the solvers take it, a moving tile counted where it is going; nullopt with
  // no board or one they cannot read.
  std::optional<boardlogic::SlideBoard> CurrentBoard() const;
  void OnBoardEvent(const BoardEvents::Event& e);
  void StartParSearch();
  void TakeAnswers();
  void ShowPar();
  void ShowStars(int stars);
  void Award();
  void ClearMark();

  BoardEvents::Subscription boardEvents_;
  boardlogic::BackgroundSearch parSearch_;
  boardlogic::BackgroundSearch hintSearch_;
  std::optional<boardlogic::SlideBoard> start_;  // the arrangement handed to the player
  bool parAsked_ = false;
  bool changed_ = false;
  std::optional<int> par_;
  // A solve waiting for its par: its level and slides.
  int solvedLevel_ = 0;
  int solvedMoves_ = 0;
  bool awardPending_ = false;
  // The best-move request: the slide count it was asked at, so an answer to an older board is
  // dropped unpaid.
  bool hintAsked_ = false;
  int hintAtMove_ = 0;
  int markedTile_ = -1;
  int markedAtMove_ = 0;
};
