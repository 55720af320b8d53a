// The stored board of the level being played: written after every change, put back on request.
#include "persistence/ContinueLevel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "board/behaviours/BoardStateScene.h"
#include "board/behaviours/InitializeLevel.h"
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace {
// The store's keys, all new: the store's other keys and the records file keep their meaning.
constexpr const char* kLevel = "continueLevel";  // 0 when no board is stored
constexpr const char* kShape = "continueShape";
constexpr const char* kCells = "continueCells";
constexpr const char* kPieces = "continuePieces";
constexpr const char* kPiece = "continuePiece";  // + the piece's index
constexpr const char* kStart = "continueStart";  // + the piece's index
constexpr const char* kEmpty = "continueEmpty";
constexpr const char* kMoves = "continueMoves";
constexpr const char* kMovesLeft = "continueMovesLeft";
constexpr const char* kTimeMs = "continueTimeMs";
constexpr const char* kCheck = "continueCheck";

// Cell positions are copies of the build's positions; the tolerance only absorbs rounding.
constexpr float kSameCell = 0.05f;

// FNV-1a over the four bytes of each int, lowest byte first, so the order of the Add calls
// matters. Results are kept in the store: changing the constants or the order makes every board
// stored earlier unreadable.
struct Hash {
  uint32_t h = 2166136261u;
  void Add(int v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (static_cast<uint32_t>(v) >> (8 * i)) & 0xffu;
      h *= 16777619u;
    }
  }
  void Add(const Vec3& p) {
    // Rounded to hundredths so that tiny float differences between two builds rarely change the
    // hash: 1.234 becomes 123. The z coordinate is left out.
    Add(static_cast<int>(std::lround(p.x * 100)));
    Add(static_cast<int>(std::lround(p.y * 100)));
  }
  int Value() const { return static_cast<int>(h); }
};

int Checksum(const ContinueLevel::Board& b) {
  Hash h;
  for (int v : {b.level, b.shape, b.cells, static_cast<int>(b.pieces.size()), b.empty, b.moves, b.movesLeft, b.timeLeftMs})
    h.Add(v);
  for (int p : b.pieces) h.Add(p);
  for (int p : b.start) h.Add(p);
  return h.Value();
}

// The time left is not compared. In a timed level it changes all the time, and comparing it would
// make every captured board look new.
bool SameArrangement(const ContinueLevel::Board& a, const ContinueLevel::Board& b) {
  return a.level == b.level && a.pieces == b.pieces && a.empty == b.empty && a.moves == b.moves &&
         a.movesLeft == b.movesLeft;
}

bool TimeLimited(LevelType t) { return t == LevelType::TIME || t == LevelType::TIME_MOVES; }
bool MoveLimited(LevelType t) { return t == LevelType::MOVES || t == LevelType::TIME_MOVES; }

// The level's board as built: its cells, where each piece was placed and what kind it is,
// and the kind of limit. Nothing the player does changes it.
int ShapeOf(const boardlogic::BoardState& board, LevelType type) {
  Hash h;
  h.Add(static_cast<int>(type));
  for (const Vec3& c : board.cells) h.Add(c);
  for (const auto* list : {&board.tiles, &board.stones})
    for (const boardlogic::BoardState::Piece& p : *list) h.Add(p.home);
  h.Add(static_cast<int>(board.tiles.size()));
  return h.Value();
}

int CellIndex(const boardlogic::BoardState& board, const Vec3& p) { return board.CellOf(p, kSameCell); }

// The pieces in the stored order: the tiles, then the stones.
std::vector<boardlogic::BoardState::Piece> Pieces(const boardlogic::BoardState& board) {
  std::vector<boardlogic::BoardState::Piece> out(board.tiles);
  out.insert(out.end(), board.stones.begin(), board.stones.end());
  return out;
}
}  // namespace

void ContinueLevel::OnDestroy() {
  boardEvents_.Reset();
  if (GameController* gc = GameController::self) gc->continueAction = nullptr;
}

void ContinueLevel::OnBoardEvent(const BoardEvents::Event& e) {
  // Whatever the event, the board is read again at the next frame: a reading that shows no new
  // arrangement stores nothing.
  changed_ = true;
  if (e.kind == BoardEvents::Kind::Ready) BoardReady();
  if (e.kind == BoardEvents::Kind::Cleared) BoardCleared();
}

void ContinueLevel::Start() {
  if (GameController* gc = GameController::self) {
    boardEvents_ = gc->boardEvents.Subscribe([this](const BoardEvents::Event& e) { OnBoardEvent(e); });
    gc->continueAction = [this] { Continue(); };
  }
  std::string why;
  PreferenceStore& prefs = engine().Prefs();
  if (prefs.GetInt(kLevel, 0) != 0 && !Read(prefs, &why)) {
    DebugLog::Warn("ContinueLevel: the stored board is dropped, " + why);
    Forget(prefs);
  }
  RefreshButton();
}

std::optional<ContinueLevel::Board> ContinueLevel::Read(PreferenceStore& prefs, std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<Board> {
    if (why) *why = reason;
    return std::nullopt;
  };
  Board b;
  b.level = prefs.GetInt(kLevel, 0);
  if (b.level == 0) return fail("no board is stored");
  b.shape = prefs.GetInt(kShape, 0);
  b.cells = prefs.GetInt(kCells, 0);
  const int pieces = prefs.GetInt(kPieces, -1);
  if (pieces < 0 || pieces > kMaxPieces) return fail("its piece count " + std::to_string(pieces) + " is out of range");
  for (int i = 0; i < pieces; ++i) {
    const std::string key = kPiece + std::to_string(i);
    if (!prefs.HasKey(key)) return fail("piece " + std::to_string(i) + " is missing");
    b.pieces.push_back(prefs.GetInt(key, 0));
  }
  // A board stored before starts were kept has none: what its moves were cannot be judged.
  for (int i = 0; i < pieces; ++i) {
    const std::string key = kStart + std::to_string(i);
    if (!prefs.HasKey(key)) return fail("the starting cell of piece " + std::to_string(i) + " is missing");
    b.start.push_back(prefs.GetInt(key, 0));
  }
  b.empty = prefs.GetInt(kEmpty, -1);
  b.moves = prefs.GetInt(kMoves, -1);
  b.movesLeft = prefs.GetInt(kMovesLeft, -1);
  b.timeLeftMs = prefs.GetInt(kTimeMs, -1);
  if (!prefs.HasKey(kCheck) || prefs.GetInt(kCheck, 0) != Checksum(b)) return fail("its values do not add up");
  if (b.level < 1 || b.cells < 1 || b.empty < 0 || b.empty >= b.cells || b.movesLeft < 0 || b.timeLeftMs < 0)
    return fail("a value is out of range");
  if (b.moves < 0 || b.moves > kMaxMoves) return fail("its count of " + std::to_string(b.moves) + " moves is out of range");
  return b;
}

void ContinueLevel::Write(PreferenceStore& prefs, const Board& b) {
  // One batch: a kill in the middle leaves the last whole board, never half of two.
  PreferenceBatch batch(prefs);
  prefs.SetInt(kShape, b.shape);
  prefs.SetInt(kCells, b.cells);
  prefs.SetInt(kPieces, static_cast<int>(b.pieces.size()));
  for (size_t i = 0; i < b.pieces.size(); ++i) prefs.SetInt(kPiece + std::to_string(i), b.pieces[i]);
  for (size_t i = 0; i < b.start.size(); ++i) prefs.SetInt(kStart + std::to_string(i), b.start[i]);
  prefs.SetInt(kEmpty, b.empty);
  prefs.SetInt(kMoves, b.moves);
  prefs.SetInt(kMovesLeft, b.movesLeft);
  prefs.SetInt(kTimeMs, b.timeLeftMs);
  prefs.SetInt(kCheck, Checksum(b));
  prefs.SetInt(kLevel, b.level);
}

void ContinueLevel::Forget(PreferenceStore& prefs) {
  // The store has no removal: level 0 says no board, and the other keys are written over by
  // the next board.
  if (prefs.GetInt(kLevel, 0) != 0) prefs.SetInt(kLevel, 0);
}

std::optional<ContinueLevel::Board> ContinueLevel::Capture() const {
  GameController* gc = GameController::self;
  std::optional<boardlogic::BoardState> board = gc ? BoardStateScene::FromScene(*gc) : std::nullopt;
  if (!board) return std::nullopt;
  Board b;
  b.level = gc->lastLevel;
  b.shape = ShapeOf(*board, gc->levelType);
  b.cells = static_cast<int>(board->cells.size());
  for (const boardlogic::BoardState::Piece& p : Pieces(*board)) {
    const int cell = CellIndex(*board, p.at);
    if (cell < 0) return std::nullopt;
    b.pieces.push_back(cell + (p.broken ? kBroken : 0));
  }
  b.empty = CellIndex(*board, board->empty);
  if (b.empty < 0) return std::nullopt;
  // Without the board as it was handed over, its moves could not be judged when it comes back.
  if (start_.size() != b.pieces.size()) return std::nullopt;
  b.start = start_;
  b.moves = gc->MoveCount;
  b.movesLeft = MoveLimited(gc->levelType) ? std::max(0, gc->allowedMoves) : 0;
  b.timeLeftMs = TimeLimited(gc->levelType) ? std::max(0, static_cast<int>(std::lround(gc->levelTime * 1000))) : 0;
  return b;
}

bool ContinueLevel::Fits(const Board& b, std::string& why) {
  GameController* gc = GameController::self;
  if (!gc) {
    why = "there is no game";
    return false;
  }
  if (b.level != gc->lastLevel) {
    why = "it is of level " + std::to_string(b.level) + ", not " + std::to_string(gc->lastLevel);
    return false;
  }
  std::optional<boardlogic::BoardState> board = BoardStateScene::FromScene(*gc);
  if (!board || b.cells != static_cast<int>(board->cells.size()) ||
      b.pieces.size() != board->tiles.size() + board->stones.size() || b.shape != ShapeOf(*board, gc->levelType)) {
    why = board ? "the level's board is not the one it was taken from" : "the level's board is not whole";
    return false;
  }
  Built built;
  built.cells = static_cast<int>(board->cells.size());
  built.tiles = board->tiles.size();
  // A stone's home is kept off the board, so that no stone ever counts as a tile at home; on
  // the board just built it stands on its cell.
  const std::vector<boardlogic::BoardState::Piece> pieces = Pieces(*board);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const int home = CellIndex(*board, i < built.tiles ? pieces[i].home : pieces[i].at);
    if (home < 0) {
      why = "the level's board is not whole";
      return false;
    }
    built.homes.push_back(home);
  }
  built.movesLimited = MoveLimited(gc->levelType);
  built.moveLimit = gc->allowedMoves;
  built.timeLimited = TimeLimited(gc->levelType);
  built.timeLimitMs = static_cast<int>(std::clamp<long>(std::lround(gc->levelTime * 1000), 0, INT_MAX));
  return WithinReach(b, built, why);
}

bool ContinueLevel::WithinReach(const Board& b, const Built& built, std::string& why) {
  auto refuse = [&why](std::string reason) {
    why = std::move(reason);
    return false;
  };
  const size_t n = built.homes.size();
  // Every cell of a board but one holds a piece.
  if (b.cells != built.cells || b.pieces.size() != n || b.start.size() != n || n + 1 != static_cast<size_t>(b.cells))
    return refuse("the level's board is not the one it was taken from");
  if (b.empty < 0 || b.empty >= b.cells) return refuse("its empty cell is out of range");
  const size_t cells = static_cast<size_t>(b.cells);
  constexpr int kFree = -1;
  // The piece in each cell now and at the start.
  std::vector<int> now(cells, kFree), then(cells, kFree);
  now[static_cast<size_t>(b.empty)] = static_cast<int>(n);
  bool solved = true;
  int displaced = 0;
  for (size_t i = 0; i < n; ++i) {
    const bool stone = i >= built.tiles;
    const bool broken = b.pieces[i] >= kBroken;
    const int cell = b.pieces[i] - (broken ? kBroken : 0);
    const int home = built.homes[i];
    if (cell < 0 || cell >= b.cells || now[static_cast<size_t>(cell)] != kFree || (broken && !stone))
      return refuse("piece " + std::to_string(i) + " has no cell of its own");
    now[static_cast<size_t>(cell)] = static_cast<int>(i);
    if (stone && !broken && cell != home) return refuse("stone " + std::to_string(i - built.tiles) + " has moved");
    // Nothing is broken before the hand-over, so every stone starts at home.
    const int from = b.start[i];
    if (from < 0 || from >= b.cells || then[static_cast<size_t>(from)] != kFree || (stone && from != home))
      return refuse("piece " + std::to_string(i) + " has no starting cell of its own");
    then[static_cast<size_t>(from)] = static_cast<int>(i);
    if (!stone && cell != home) solved = false;
    if (cell != from) ++displaced;
  }
  if (solved) return refuse("it is solved already");
  if (b.moves < 0 || b.moves > kMaxMoves) return refuse("its count of " + std::to_string(b.moves) + " moves is out of range");
  // A move carries one tile into the empty cell: each piece away from its start took one.
  if (b.moves < displaced)
    return refuse(std::to_string(b.moves) + " moves cannot have moved " + std::to_string(displaced) + " pieces");
  // And each move exchanges two cells' contents, so the arrangement's parity is the moves'.
  std::vector<int> to(cells, kFree);  // the cell where the content of each starting cell is now
  std::vector<int> where(n + 1);
  for (size_t c = 0; c < cells; ++c)
    if (now[c] != kFree) where[static_cast<size_t>(now[c])] = static_cast<int>(c);
  for (size_t c = 0; c < cells; ++c) to[c] = where[static_cast<size_t>(then[c] == kFree ? static_cast<int>(n) : then[c])];
  size_t cycles = 0;
  std::vector<bool> seen(cells, false);
  for (size_t c = 0; c < cells; ++c) {
    if (seen[c]) continue;
    ++cycles;
    for (size_t k = c; !seen[k]; k = static_cast<size_t>(to[k])) seen[k] = true;
  }
  if ((cells - cycles) % 2 != static_cast<size_t>(b.moves % 2))
    return refuse("its count of " + std::to_string(b.moves) + " moves cannot have led to its arrangement");
  if (built.movesLimited) {
    if (b.movesLeft < 1 || b.movesLeft > built.moveLimit) return refuse("its moves left are out of range");
    // Each move lowers the limit once at most.
    if (b.moves < built.moveLimit - b.movesLeft)
      return refuse(std::to_string(b.moves) + " moves cannot have used " + std::to_string(built.moveLimit - b.movesLeft) +
                    " of the level's moves");
  } else if (b.movesLeft != 0) {
    return refuse("it has moves left on a level without a move limit");
  }
  if (built.timeLimited) {
    if (b.timeLeftMs < 1 || b.timeLeftMs > built.timeLimitMs) return refuse("its time left is out of range");
  } else if (b.timeLeftMs != 0) {
    return refuse("it has time left on a level without a time limit");
  }
  return true;
}

void ContinueLevel::Continue() {
  PreferenceStore& prefs = engine().Prefs();
  GameController* gc = GameController::self;
  std::string why;
  std::optional<Board> b = Read(prefs, &why);
  // The level must be within both the game's last level and the unlocked ones; with no stored
  // unlock only level 1 passes.
  if (b && gc && b->level > std::min(gc->MAX_LEVEL, prefs.GetInt("unlockedLevel", 1))) {
    b.reset();
    why = "its level is not open";
  }
  if (!b || !gc) {
    DebugLog::Log("ContinueLevel: nothing to continue, " + why);
    Forget(prefs);
    RefreshButton();
    return;
  }
  // While this is set BoardCleared returns at once. Without it, starting the level would forget
  // the stored board.
  starting_ = true;
  gc->BtnStartLevel(b->level, false);
  starting_ = false;
  // A level refused on its way in keeps the player where they were.
  if (gc->lastLevel != b->level || (gc->initializer && gc->initializer->BoardRefused())) {
    DebugLog::Log("ContinueLevel: level " + std::to_string(b->level) + " could not be started; its board is dropped");
    Forget(prefs);
    RefreshButton();
    return;
  }
  // Only parked here: Update puts it back once the level is built.
  pending_ = b;
}

void ContinueLevel::BoardCleared() {
  if (starting_) return;
  pending_.reset();
  saved_.reset();
  start_.clear();
  wasPlaying_ = false;
  Forget(engine().Prefs());
}

void ContinueLevel::BoardReady() {
  if (restoring_) return;
  start_.clear();
  GameController* gc = GameController::self;
  std::optional<boardlogic::BoardState> board = gc ? BoardStateScene::FromScene(*gc) : std::nullopt;
  if (!board) return;
  for (const boardlogic::BoardState::Piece& p : Pieces(*board)) {
    const int cell = CellIndex(*board, p.at);
    if (cell < 0) {
      start_.clear();
      return;
    }
    start_.push_back(cell);
  }
}

void ContinueLevel::Restore(const Board& b) {
  GameController* gc = GameController::self;
  // Fits has read this board and checked every cell of `b` against it.
  boardlogic::BoardState board = *BoardStateScene::FromScene(*gc);
  auto cellAt = [&board](int cell) {
    const Vec3& c = board.cells[static_cast<size_t>(cell % kBroken)];
    return Vec3(c.x, c.y, 0);
  };
  for (size_t i = 0; i < b.pieces.size(); ++i) {
    const bool stone = i >= board.tiles.size();
    boardlogic::BoardState::Piece& p = stone ? board.stones[i - board.tiles.size()] : board.tiles[i];
    p.at = cellAt(b.pieces[i]);
    p.broken = stone && b.pieces[i] >= kBroken;
  }
  board.empty = cellAt(b.empty);
  BoardStateScene::ApplyTo(board, *gc);
  gc->MoveCount = b.moves;
  if (MoveLimited(gc->levelType)) gc->allowedMoves = b.movesLeft;
  if (TimeLimited(gc->levelType)) gc->levelTime = static_cast<float>(b.timeLeftMs) / 1000.0f;
  if (gc->touchOverlay) gc->touchOverlay->SetActive(false);
  start_ = b.start;
  restoring_ = true;
  if (gc->initializer) gc->initializer->OpenForPlay(false);
  restoring_ = false;
  // A par is of the board as it was handed over after the shuffle. Taken up after some slides,
  // the board has none, as after a power-up, so no stars are measured from the wrong start.
  if (b.moves > 0) gc->boardEvents.Raise(BoardEvents::Kind::Changed);
  DebugLog::Log("ContinueLevel: level " + std::to_string(b.level) + " continues after " + std::to_string(b.moves) +
                " moves");
}

void ContinueLevel::Update() {
  GameController* gc = GameController::self;
  if (!gc) return;
  PreferenceStore& prefs = engine().Prefs();
  if (pending_) {
    InitializeLevel* init = gc->initializer;
    // The build has placed every cell and waits for the tap that would shuffle it.
    const bool built = init && !init->Busy() && gc->touchOverlay && gc->touchOverlay->ActiveSelf();
    if (init && init->BoardRefused()) {
      pending_.reset();
      Forget(prefs);
    } else if (built) {
      const Board b = *pending_;
      pending_.reset();
      std::string why;
      if (Fits(b, why)) {
        Restore(b);
      } else {
        // The fresh board stays, waiting for its shuffle; nothing of the stored one is used.
        DebugLog::Warn("ContinueLevel: the stored board of level " + std::to_string(b.level) + " is dropped, " + why);
        Forget(prefs);
      }
    }
  }
  const bool inGame = !MenuController::self || MenuController::self->selectedMenu == MenuState::IN_GAME;
  const bool playing = !pending_ && gc->isReady && gc->levelByNumber && !gc->LevelEnded() && inGame;
  if (gc->LevelEnded() && saved_) {
    // Solved or lost: nothing is left to continue.
    saved_.reset();
    Forget(prefs);
  }
  if (playing || (wasPlaying_ && !gc->LevelEnded())) {
    // While playing every change is stored; when play stops (the pause screen, the window
    // losing focus) the time left is stored too.
    if (!playing || !saved_ || changed_) {
      if (std::optional<Board> now = Capture()) {
        if (!playing || !saved_ || !SameArrangement(*now, *saved_)) {
          Write(prefs, *now);
          saved_ = now;
        }
        changed_ = false;
      }
    }
  }
  wasPlaying_ = playing;
  RefreshButton();
}

void ContinueLevel::RefreshButton() {
  if (!continueButton) return;
  const int level = engine().Prefs().GetInt(kLevel, 0);
  // Update calls this every frame, so an unchanged level returns early. shownLevel_ starts at -1,
  // which no valid level equals, so the first call sets the button even when no board is stored.
  if (level == shownLevel_) return;
  shownLevel_ = level;
  continueButton->SetActive(level != 0);
  if (level != 0) SetText(continueButton->Child(0), "Continue level " + std::to_string(level));
}
