// Starts the searches of the board in play on their own threads and shows what they find: the par or target line, the card's stars, the best or good move's mark.
#include "game/BoardPar.h"

#include <algorithm>
#include <chrono>

#include "board/behaviours/BoardStateScene.h"
#include "board/logic/BoardSolver.h"
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"

namespace {
const Color kStarLit = Color::Rgb(240, 186, 40);
const Color kStarDim = Color::Rgb(200, 204, 212, 0.55f);
// Gold over the proven best move, blue over a good one: the two never look alike.
const Color kBestMark = Color::Rgb(255, 214, 90, 0.85f);
const Color kGoodMark = Color::Rgb(110, 190, 255, 0.85f);
// A move asked for after the player left the known solution: less of each, and less memory
// beside the par search's.
boardlogic::BoardSolver::Budgets HintBudgets() {
  boardlogic::BoardSolver::Budgets b;
  b.exactNodes = 6'000'000;
  b.memoryBits = 17;
  b.target.nodeBudget = 3'000'000;
  b.target.keptBits = 18;
  return b;
}

class TablesJob : public boardlogic::BackgroundSearch::Job {
 public:
  explicit TablesJob(std::shared_ptr<boardlogic::SearchTables> tables) : tables_(std::move(tables)) {}
  bool Step(int64_t work) override { return tables_->Build(work); }

 private:
  std::shared_ptr<boardlogic::SearchTables> tables_;
};

class SolveJob : public boardlogic::BackgroundSearch::Job {
 public:
  SolveJob(std::shared_ptr<boardlogic::SearchTables> tables, const boardlogic::SlideBoard& board,
           boardlogic::BoardSolver::Budgets budgets)
      : solver_(std::move(tables), board.cells, board.at, budgets), board_(board) {}
  bool Step(int64_t work) override { return solver_.Step(work); }
  const boardlogic::BoardSolver::Answer& Answer() const { return solver_.Result(); }
  const boardlogic::SlideBoard& Board() const { return board_; }

 private:
  boardlogic::BoardSolver solver_;
  boardlogic::SlideBoard board_;
};

// The board after tile `tile` slides into the empty cell; nullopt when it cannot.
std::optional<boardlogic::SlideBoard> After(boardlogic::SlideBoard board, int tile) {
  auto from = std::find(board.at.begin(), board.at.end(), tile);
  auto empty = std::find(board.at.begin(), board.at.end(), -1);
  if (from == board.at.end() || empty == board.at.end()) return std::nullopt;
  std::iter_swap(from, empty);
  return board;
}
}  // namespace

// With par 7, a solve in 10 slides compares 20 with 21 and earns two stars, while 11 compares 22
// with 21 and earns one. The products are taken in long long so that large counts cannot overflow
// an int.
int BoardPar::StarsFor(int moves, int par) {
  if (moves <= par) return 3;
  // Within one and a half times par, in whole numbers: 2 * moves <= 3 * par.
  if (2 * static_cast<long long>(moves) <= 3 * static_cast<long long>(par)) return 2;
  return 1;
}

void BoardPar::Start() {
  if (GameController* gc = GameController::self)
    boardEvents_ = gc->boardEvents.Subscribe([this](const BoardEvents::Event& e) { OnBoardEvent(e); });
}

void BoardPar::OnDestroy() {
  boardEvents_.Reset();
  parSearch_.Cancel();
  hintSearch_.Cancel();
}

void BoardPar::OnBoardEvent(const BoardEvents::Event& e) {
  switch (e.kind) {
    case BoardEvents::Kind::Building: BoardBuilding({e.cells.begin(), e.cells.end()}); break;
    case BoardEvents::Kind::Ready: BoardReady(); break;
    case BoardEvents::Kind::Cleared: BoardLeft(); break;
    case BoardEvents::Kind::Changed: BoardChanged(); break;
    case BoardEvents::Kind::Solved: LevelSolved(e.level, e.moves); break;
    // A slide, its landing or a skip leaves the arrangement the par is of as it was; the
    // player's slides along the known solution are followed each frame.
    case BoardEvents::Kind::Moved:
    case BoardEvents::Kind::Landed:
    case BoardEvents::Kind::SentHome: break;
  }
}

void BoardPar::Update() {
  if (keptTables_ && engine().FrameCount() != keptAtFrame_) keptTables_.reset();
  if (searchEachBoard) {
    if (!boardlogic::BackgroundSearch::Available()) {
      const int64_t now = engine().UnscaledTicks();
      const auto since = std::chrono::microseconds((now - lastFrameTicks_) * 1'000'000 / kTicksPerSecond);
      lastFrameTicks_ = now;
      const auto slice = boardlogic::BackgroundSearch::FrameShare(since);
      parSearch_.Pump(slice);
      hintSearch_.Pump(slice);
    }
    TakeAnswers();
  }
  FollowSlides();
  GameController* gc = GameController::self;
  if (markedTile_ < 0) return;
  SceneObject* tile = gc && static_cast<size_t>(markedTile_) < gc->tiles.size()
                          ? gc->tiles[static_cast<size_t>(markedTile_)].Get()
                          : nullptr;
  // The mark is for one slide: the next one, whichever it is, takes it away.
  if (!tile || gc->MoveCount != markedAtMove_ || !gc->isReady) {
    ClearMark();
    return;
  }
  if (highlight) {
    const Vec3 p = tile->Position();
    if (highlight->Position().x != p.x || highlight->Position().y != p.y) highlight->SetPosition({p.x, p.y, 0});
  }
}

std::optional<boardlogic::SlideBoard> BoardPar::CurrentBoard() const {
  GameController* gc = GameController::self;
  std::optional<boardlogic::BoardState> state = gc ? BoardStateScene::FromScene(*gc) : std::nullopt;
  return state ? state->Slides() : std::nullopt;
}

void BoardPar::BoardBuilding(std::vector<Vec3> cells) {
  cells_ = std::move(cells);
  if (keptTables_ && keptTables_->Serves(cells_)) {
    tables_ = std::move(keptTables_);
    tablesReady_ = keptReady_;
  }
  keptTables_.reset();
  if (tables_ && !tables_->Serves(cells_)) tables_.reset();
  if (!tables_) {
    tablesReady_ = false;
    if (auto t = boardlogic::SearchTables::For(cells_)) tables_ = std::make_shared<boardlogic::SearchTables>(std::move(*t));
  }
  // The shape's tables take about a second on the largest boards the exact search takes: they
  // are started now, while the board is built and shuffled. The par search takes over where
  // they have got to.
  if (tables_ && !tablesReady_) parSearch_.Start(std::make_shared<TablesJob>(tables_));
}

void BoardPar::BoardReady() {
  Forget();
  start_ = CurrentBoard();
  if (!start_) DebugLog::Log("Par: the board cannot be read by the solvers; it has no par");
  // A board put together by other means than the builder (a continued one) announces itself
  // here; its tables are started with its search.
  if (start_ && (!tables_ || !tables_->Serves(start_->cells))) BoardBuilding(start_->cells);
  if (searchEachBoard) StartParSearch();
}

void BoardPar::ProvenPar(int slides, std::vector<int> taps) {
  if (!start_ || changed_) return;
  parSearch_.Cancel();
  // The shape's tables still serve the moves asked off that solution: their build goes on.
  if (tables_ && !tables_->Ready()) parSearch_.Start(std::make_shared<TablesJob>(tables_));
  parAsked_ = true;
  par_ = slides;
  target_.reset();
  GameController* gc = GameController::self;
  if (static_cast<int>(taps.size()) == slides && gc) plan_ = Plan{std::move(taps), true, 0, gc->MoveCount, *start_};
  ShowPar();
}

void BoardPar::BoardLeft() {
  Forget();
  if (tables_) {
    keptTables_ = std::move(tables_);
    keptReady_ = tablesReady_;
    keptAtFrame_ = engine().FrameCount();
  }
  tablesReady_ = false;
}

void BoardPar::Forget() {
  parSearch_.Cancel();
  hintSearch_.Cancel();
  start_.reset();
  parAsked_ = false;
  changed_ = false;
  par_.reset();
  target_.reset();
  plan_.reset();
  awardPending_ = false;
  solvedLevel_ = solvedMoves_ = 0;
  hintAsked_ = hintWaitsForPar_ = false;
  ClearMark();
  ShowPar();
  ShowStars(0);
}

void BoardPar::BoardChanged() {
  changed_ = true;
  parSearch_.Cancel();
  hintSearch_.Cancel();
  hintAsked_ = hintWaitsForPar_ = false;
  par_.reset();
  target_.reset();
  plan_.reset();
  awardPending_ = false;
  ClearMark();
  ShowPar();
}

void BoardPar::StartParSearch() {
  if (!start_ || parAsked_ || changed_) return;
  parAsked_ = true;
  parSearch_.Start(std::make_shared<SolveJob>(tables_, *start_, boardlogic::BoardSolver::Budgets{}));
}

void BoardPar::TakeAnswers() {
  GameController* gc = GameController::self;
  if (auto job = parSearch_.Take()) {
    tablesReady_ = tables_ && tables_->Ready();
    if (auto* solve = dynamic_cast<SolveJob*>(job.get()); solve && !changed_) {
      const auto& a = solve->Answer();
      par_ = a.par;
      target_ = a.target;
      if (a.Solvable()) plan_ = Plan{a.taps, a.par.has_value(), 0, 0, solve->Board()};
      if (!par_) DebugLog::Log(target_ ? "Par: not proven within the search budget; a target is shown"
                                       : "Par: neither proven nor any solution found; nothing is shown");
      ShowPar();
      if (awardPending_) Award();
      FollowSlides();
      if (hintWaitsForPar_) {
        hintWaitsForPar_ = false;
        BtnBestMove();
      }
    }
  }
  if (auto job = hintSearch_.Take()) {
    hintAsked_ = false;
    auto* solve = dynamic_cast<SolveJob*>(job.get());
    // An answer to a board that has moved on since the question is of no use: it is not paid.
    if (!solve || !gc || !gc->isReady || gc->MoveCount != hintAtMove_ || changed_) return;
    const auto& a = solve->Answer();
    if (!a.Solvable()) return;
    plan_ = Plan{a.taps, a.par.has_value(), 0, hintAtMove_, solve->Board()};
    Offer();
  }
}

void BoardPar::FollowSlides() {
  GameController* gc = GameController::self;
  if (!plan_ || !gc || gc->MoveCount == plan_->atMove) return;
  // One slide more than the plan's board: along the plan, or off it.
  auto now = CurrentBoard();
  std::optional<boardlogic::SlideBoard> expected;
  if (gc->MoveCount == plan_->atMove + 1 && plan_->next < plan_->taps.size())
    expected = After(plan_->board, plan_->taps[plan_->next]);
  if (!now || !expected || now->at != expected->at || now->cells != expected->cells) {
    plan_.reset();
    return;
  }
  ++plan_->next;
  plan_->atMove = gc->MoveCount;
  plan_->board = std::move(*now);
}

void BoardPar::Offer() {
  GameController* gc = GameController::self;
  if (!gc || !plan_ || plan_->next >= plan_->taps.size() || plan_->atMove != gc->MoveCount) return;
  const MarkKind kind = plan_->proven ? MarkKind::Best : MarkKind::Good;
  const int cost = kind == MarkKind::Best ? kBestMoveCost : kGoodMoveCost;
  if (gc->Coins < cost) {
    if (MenuController::self)
      MenuController::self->ShowMessage(kind == MarkKind::Best
                                            ? "The best move costs " + std::to_string(kBestMoveCost) + " coins."
                                            : "A good move costs " + std::to_string(kGoodMoveCost) + " coins.");
    return;
  }
  Charge(plan_->taps[plan_->next], kind);
}

void BoardPar::Charge(int tile, MarkKind kind) {
  GameController* gc = GameController::self;
  if (!gc || tile < 0 || static_cast<size_t>(tile) >= gc->tiles.size()) return;
  gc->AddCoins(-(kind == MarkKind::Best ? kBestMoveCost : kGoodMoveCost));
  markedTile_ = tile;
  markKind_ = kind;
  markedAtMove_ = gc->MoveCount;
  if (highlight) {
    if (SceneObject* t = gc->tiles[static_cast<size_t>(tile)].Get()) {
      const Vec3 p = t->Position();
      highlight->SetPosition({p.x, p.y, 0});
    }
    if (highlight->sprite) highlight->sprite->color = kind == MarkKind::Best ? kBestMark : kGoodMark;
    highlight->SetActive(true);
  }
  SetText(hintText, kind == MarkKind::Best ? "Best move" : "Good move");
}

void BoardPar::BtnBestMove() {
  GameController* gc = GameController::self;
  if (!gc || !gc->isReady) return;
  // Asked already, or shown for the board as it stands: nothing more to pay for.
  if (hintAsked_ || hintWaitsForPar_ || (markedTile_ >= 0 && markedAtMove_ == gc->MoveCount)) return;
  if (plan_ && plan_->atMove == gc->MoveCount && plan_->next < plan_->taps.size()) {
    Offer();
    return;
  }
  if (gc->Coins < kGoodMoveCost) {
    if (MenuController::self)
      MenuController::self->ShowMessage("A good move costs " + std::to_string(kGoodMoveCost) + " coins.");
    return;
  }
  // The par search is still on the board as handed over: its solution answers this too.
  if (parAsked_ && !changed_ && !plan_ && gc->MoveCount == 0 && parSearch_.Busy()) {
    hintWaitsForPar_ = true;
    return;
  }
  auto board = CurrentBoard();
  if (!board) return;
  hintAsked_ = true;
  hintAtMove_ = gc->MoveCount;
  // The shape's tables only once an answer has said they are built: until then the par
  // search's thread may still be building them.
  hintSearch_.Start(std::make_shared<SolveJob>(tablesReady_ ? tables_ : nullptr, *board, HintBudgets()));
}

void BoardPar::LevelSolved(int level, int moves) {
  solvedLevel_ = level;
  solvedMoves_ = moves;
  ShowStars(0);
  if (level <= 0 || changed_) return;
  awardPending_ = true;
  if (par_ || target_) Award();
}

void BoardPar::Award() {
  awardPending_ = false;
  if ((!par_ && !target_) || solvedLevel_ <= 0) return;
  const int stars = StarsFor(solvedMoves_, par_ ? *par_ : *target_);
  auto& prefs = engine().Prefs();
  const std::string key = StarsKey(solvedLevel_);
  if (stars > std::clamp(prefs.GetInt(key, 0), 0, 3)) prefs.SetInt(key, stars);
  ShowStars(stars);
}

void BoardPar::Settle(double seconds) {
  StartParSearch();
  const auto limit = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  const auto until = std::chrono::steady_clock::now() + limit;
  for (boardlogic::BackgroundSearch* s : {&parSearch_, &hintSearch_}) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (!s->Wait(std::max(left, std::chrono::milliseconds(0))))
      DebugLog::Warn("search: still running after " + std::to_string(seconds) + " s; its answer is not taken");
  }
  TakeAnswers();
  // A move asked for while the par search ran is answered from its solution, or asked anew:
  // wait for that too.
  if (hintAsked_) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (!hintSearch_.Wait(std::max(left, std::chrono::milliseconds(0))))
      DebugLog::Warn("search: still running after " + std::to_string(seconds) + " s; its answer is not taken");
    TakeAnswers();
  }
}

void BoardPar::ShowPar() {
  SetText(parText, par_ ? "Par " + std::to_string(*par_) : target_ ? "Target " + std::to_string(*target_) : "");
}

void BoardPar::ShowStars(int stars) {
  std::string line;
  if (stars > 0 && par_) {
    line = "Par " + std::to_string(*par_);
  } else if (stars > 0 && target_) {
    line = "Target " + std::to_string(*target_);
    // Beating the best the search found is news worth a line of its own.
    if (solvedMoves_ < *target_) line += ", beaten by " + std::to_string(*target_ - solvedMoves_);
  }
  SetText(cardPar, line);
  for (size_t i = 0; i < cardStars.size(); ++i) {
    SceneObject* s = cardStars[i];
    if (!s) continue;
    if (s->ActiveSelf() != (stars > 0)) s->SetActive(stars > 0);
    if (s->sprite) s->sprite->color = static_cast<int>(i) < stars ? kStarLit : kStarDim;
  }
}

void BoardPar::ClearMark() {
  markedTile_ = -1;
  markKind_ = MarkKind::None;
  if (highlight && highlight->ActiveSelf()) highlight->SetActive(false);
  SetText(hintText, "");
}
