// Continue where you left off: the board of the level being played is kept in the preference
// store after every change, and put back as it was when the player comes back to it.
//
// Field kinds: stored (the "continue..." keys below), scene-scoped (the main menu's button) and
// level-scoped (the board waiting to be put back, the last board stored).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/BoardEvents.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class PreferenceStore;

class ContinueLevel : public Behaviour {
 public:
  // A board as it was left. Cells are indices into the board's cells in build order (the
  // background cells, the empty cell's included); pieces are its tiles, then its stones.
  struct Board {
    int level = 0;
    int shape = 0;       // a hash of the level's cells, kinds and limits: a changed level reads differently
    int cells = 0;
    std::vector<int> pieces;  // the cell each piece stands in; a broken stone has kBroken added
    // The cell each piece stood in when the board was handed over after its shuffle: what the
    // moves made since are measured against.
    std::vector<int> start;
    int empty = 0;
    int moves = 0;
    int movesLeft = 0;
    int timeLeftMs = 0;
    bool operator==(const Board&) const = default;
  };
  static constexpr int kBroken = 1 << 16;
  // More pieces than any board has: a larger count is a damaged value.
  static constexpr int kMaxPieces = 4096;
  // More moves than a play of one board makes (days of one slide a second), far below where
  // the move counter would overflow.
  static constexpr int kMaxMoves = 1000000;

  // A level's board as its build leaves it, which a stored board of that level must fit.
  // Cells are indices into the board's cells in build order, pieces its tiles then stones.
  struct Built {
    int cells = 0;
    std::vector<int> homes;  // each piece's home cell
    size_t tiles = 0;        // the pieces before this are tiles, the rest stones
    bool movesLimited = false;
    int moveLimit = 0;       // the level's moves
    bool timeLimited = false;
    int timeLimitMs = 0;     // the level's time
  };
  // Whether `b` is a board that a real play of `built` can reach: every piece in a cell of its
  // own, stones home unless broken, tiles never broken; from its start, at least one move for
  // each piece that has left its starting cell and moves of the parity the arrangement shows
  // (every move, slide or portal, exchanges one tile with the empty cell); moves and time left
  // within the level's limits, and as many moves made as the limit has lost. False with the
  // reason otherwise. A solved board is refused too: there is nothing left to continue.
  static bool WithinReach(const Board& b, const Built& built, std::string& why);

  // The main menu's "Continue level N" button, shown while a board is stored.
  SceneObject* continueButton = nullptr;

  void OnDestroy() override;
  // Listens to the board events, and takes over the main menu's continue button, from here on.
  void Start() override;
  void Update() override;

  // The stored board, or nothing when none is stored or the stored values do not hold
  // together (then the reason is in `why`).
  static std::optional<Board> Read(PreferenceStore& prefs, std::string* why = nullptr);
  static void Write(PreferenceStore& prefs, const Board& board);
  // Forgets the stored board (the level was started afresh, finished, lost or left).
  static void Forget(PreferenceStore& prefs);

  // The main menu's button: starts the stored board's level and puts the board back once
  // it is built; a stored board that does not hold together is dropped with a log line.
  void Continue();
  // The running board was cleared (another level, a replay, leaving the level).
  void BoardCleared();
  // The board was handed to the player: its arrangement is the start of the moves counted.
  void BoardReady();

  // The board on the screen now, as it would be stored; nothing when there is no board.
  std::optional<Board> Capture() const;
  // Where a level's board would put its pieces back from `b`; false (with the reason) when
  // the board on the screen is not the one `b` was taken from.
  static bool Fits(const Board& b, std::string& why);

 private:
  // Puts `b` on the board on the screen and opens it for play.
  void Restore(const Board& b);
  void OnBoardEvent(const BoardEvents::Event& e);
  void RefreshButton();
  BoardEvents::Subscription boardEvents_;
  // A board waiting for its level's build to end before it is put back.
  std::optional<Board> pending_;
  // The level's own start inside Continue clears the board it is about to put back.
  bool starting_ = false;
  // The board last stored from this run (equal boards are not written again).
  std::optional<Board> saved_;
  // The running board's start (see Board::start); empty while there is none.
  std::vector<int> start_;
  // Restore hands its board over as the shuffle does; its start is the stored one.
  bool restoring_ = false;
  // The board may have changed since it was last taken: a board event came.
  bool changed_ = true;
  bool wasPlaying_ = false;
  int shownLevel_ = -1;
};
