// The par or target of the board in play, the stars a solve earns against it, and the bulb's paid best or good move, each found off the main thread.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/logic/BackgroundSearch.h"
#include "board/logic/SearchTables.h"
#include "board/logic/SlideSolver.h"
#include "game/BoardEvents.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class BoardPar : public Behaviour {
 public:
  // What the bulb's second tap costs: the first slide of a proven shortest solution, or, where
  // nothing is proven, the next slide of the best solution found.
  static constexpr int kBestMoveCost = 10;
  static constexpr int kGoodMoveCost = 5;
  // The stored key of a level's best stars (1 to 3; absent until a solve earned some).
  static std::string StarsKey(int level) { return "parStars" + std::to_string(level); }
  // Stars for solving in `moves` slides a board whose par (or target) is `par`: 3 at or under
  // it, 2 within one and a half times it, 1 beyond.
  static int StarsFor(int moves, int par);

  enum class MarkKind { None, Best, Good };

  // ---- scene references ----
  SceneObject* parText = nullptr;       // the playing screen's "Par 12" or "Target 40", empty while unknown
  SceneObject* cardPar = nullptr;       // the level-complete card's line about them
  std::vector<SceneObject*> cardStars;  // the card's three stars, the earned ones lit
  SceneObject* highlight = nullptr;     // the mark over the tile the bought move slides
  SceneObject* hintText = nullptr;      // "Best move" or "Good move" while the mark shows
  // Each board's search starts when the board opens and answers are taken each frame. A
  // scripted run turns it off so that it is repeatable: its searches start and answer only in
  // the runner's `search` command (Settle).
  static inline bool searchEachBoard = true;

  // Listens to the board events from here on.
  void Start() override;
  void OnDestroy() override;
  // Takes finished answers, follows the player's slides along the known solution, keeps the
  // mark over its tile and drops it after the next slide.
  void Update() override;

  // A board of these free cells (tiles in order, the empty cell last) is being built: the
  // tables of its shape start building now, before the shuffle is over.
  void BoardBuilding(std::vector<Vec3> cells);
  // The board was handed to the player: its arrangement is the one the par is of.
  void BoardReady();
  // The par of the board just handed over is known already (proven before the hand-over), with
  // a shortest solution of it: it shows at once and no search of its own runs.
  void ProvenPar(int slides, std::vector<int> taps);
  // The board is cleared (a new board, leaving the level): its searches are cancelled, never
  // waited for. The tables of its shape are kept only for a board of the same shape started at
  // once (a replay, the next level of that shape); otherwise they go at the next frame.
  void BoardLeft();
  // A power-up changed the board: the par is no longer of the board being played.
  void BoardChanged();
  // A search (or its tables' build) has work left. Where searches run in slices on the main
  // loop, the frames must keep coming at their rate meanwhile.
  bool Searching() const { return parSearch_.Busy() || hintSearch_.Busy(); }
  // The board was solved in `moves` slides as `level` (0 for a tutorial or skipped board: no
  // stars). Stars come now when the par or target is known, else when it arrives.
  void LevelSolved(int level, int moves);
  // The bulb's second tap: asks for the next move, paid when the mark shows.
  void BtnBestMove();

  // Starts the par search if it has not run, waits up to `seconds` of real time for the
  // searches asked so far and takes their answers. The runner's way to a repeatable par.
  void Settle(double seconds);

  // The proven least slides of the board as handed over; nullopt while unknown or unproven.
  std::optional<int> Par() const { return par_; }
  // The best solution found where nothing is proven; nullopt where a par is, or while unknown.
  std::optional<int> Target() const { return target_; }
  // The tile (index into the tile list) the mark is over, or -1, and what kind of move it is.
  int MarkedTile() const { return markedTile_; }
  MarkKind Mark() const { return markedTile_ >= 0 ? markKind_ : MarkKind::None; }

 private:
  // The solution the searches know for the board as it stands, and how far the player has
  // followed it: a proven one stays shortest for every step along it.
  struct Plan {
    std::vector<int> taps;
    bool proven = false;
    size_t next = 0;
    int atMove = 0;  // MoveCount when the board was `board`
    boardlogic::SlideBoard board;
  };
  // The board as the solvers take it, a moving tile counted where it is going; nullopt with
  // no board or one they cannot read.
  std::optional<boardlogic::SlideBoard> CurrentBoard() const;
  void OnBoardEvent(const BoardEvents::Event& e);
  // Cancels the board's searches and clears what they found; the shape's tables stay.
  void Forget();
  void StartParSearch();
  void TakeAnswers();
  void FollowSlides();
  void Offer();
  void ShowPar();
  void ShowStars(int stars);
  void Award();
  void ClearMark();
  void Charge(int tile, MarkKind kind);

  BoardEvents::Subscription boardEvents_;
  boardlogic::BackgroundSearch parSearch_;
  boardlogic::BackgroundSearch hintSearch_;
  // The tables of the board's shape; built by the par search's thread until an answer says
  // they are done, and read by hint searches only from then on.
  std::shared_ptr<boardlogic::SearchTables> tables_;
  bool tablesReady_ = false;
  std::shared_ptr<boardlogic::SearchTables> keptTables_;
  bool keptReady_ = false;
  uint64_t keptAtFrame_ = 0;
  std::vector<Vec3> cells_;                      // the board being built
  std::optional<boardlogic::SlideBoard> start_;  // the arrangement handed to the player
  bool parAsked_ = false;
  bool changed_ = false;
  std::optional<int> par_;
  std::optional<int> target_;
  std::optional<Plan> plan_;
  // A solve waiting for its par: its level and slides.
  int solvedLevel_ = 0;
  int solvedMoves_ = 0;
  bool awardPending_ = false;
  // The move request: asked of a search (its answer is of the board at `hintAtMove_`), or
  // waiting for the par search's solution of the board as handed over.
  bool hintAsked_ = false;
  bool hintWaitsForPar_ = false;
  int hintAtMove_ = 0;
  int markedTile_ = -1;
  MarkKind markKind_ = MarkKind::None;
  int markedAtMove_ = 0;
  int64_t lastFrameTicks_ = 0;  // where searches run on the main loop: the last frame's time
};
