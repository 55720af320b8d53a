// Starts the searches of the board in play on their own threads and shows what they prove: the par line, the card's stars, the best-move mark.
#include "game/BoardPar.h"

#include <algorithm>
#include <chrono>

#include "board/behaviours/BoardStateScene.h"
#include "board/logic/HintSearch.h"
#include "board/logic/OptimalSearch.h"
#include "board/logic/ParSolver.h"
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"

namespace {
const Color kStarLit = Color::Rgb(240, 186, 40);
const Color kStarDim = Color::Rgb(200, 204, 212, 0.55f);
}  // namespace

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
    case BoardEvents::Kind::Ready: BoardReady(); break;
    case BoardEvents::Kind::Cleared: BoardLeft(); break;
    case BoardEvents::Kind::Changed: BoardChanged(); break;
    case BoardEvents::Kind::Solved: LevelSolved(e.level, e.moves); break;
    // A slide, its landing or a skip leaves the arrangement the par is of as it was.
    case BoardEvents::Kind::Moved:
    case BoardEvents::Kind::Landed:
    case BoardEvents::Kind::SentHome: break;
  }
}

void BoardPar::Update() {
  if (searchEachBoard) TakeAnswers();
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

void BoardPar::BoardReady() {
  BoardLeft();
  start_ = CurrentBoard();
  if (!start_) DebugLog::Log("Par: the board cannot be read by the solvers; it has no par");
  if (searchEachBoard) StartParSearch();
}

void BoardPar::ProvenPar(int slides) {
  if (!start_ || changed_) return;
  parSearch_.Cancel();
  parAsked_ = true;
  par_ = slides;
  ShowPar();
}

void BoardPar::BoardLeft() {
  parSearch_.Cancel();
  hintSearch_.Cancel();
  start_.reset();
  parAsked_ = false;
  changed_ = false;
  par_.reset();
  awardPending_ = false;
  solvedLevel_ = solvedMoves_ = 0;
  hintAsked_ = false;
  ClearMark();
  ShowPar();
  ShowStars(0);
}

void BoardPar::BoardChanged() {
  changed_ = true;
  parSearch_.Cancel();
  hintSearch_.Cancel();
  hintAsked_ = false;
  par_.reset();
  awardPending_ = false;
  ClearMark();
  ShowPar();
}

void BoardPar::StartParSearch() {
  if (!start_ || parAsked_ || changed_) return;
  parAsked_ = true;
  parSearch_.Start([board = *start_](const std::atomic<bool>& cancel) {
    boardlogic::Par p = boardlogic::FindPar(board.cells, board.at, boardlogic::kDefaultOptimalNodeBudget, &cancel);
    return boardlogic::BackgroundSearch::Answer{0, p.slides, p.firstTap};
  });
}

void BoardPar::TakeAnswers() {
  if (auto a = parSearch_.Take(); a && !changed_) {
    par_ = a->slides;
    if (!par_) DebugLog::Log("Par: not proven within the search budget; none is shown");
    ShowPar();
    if (awardPending_) Award();
  }
  if (auto a = hintSearch_.Take()) {
    hintAsked_ = false;
    GameController* gc = GameController::self;
    // An answer to a board that has moved on since the question is of no use: it is not paid.
    if (!gc || !gc->isReady || gc->MoveCount != hintAtMove_ || changed_) return;
    if (!a->tap || *a->tap < 0 || static_cast<size_t>(*a->tap) >= gc->tiles.size()) return;
    if (gc->Coins < kBestMoveCost) return;
    gc->AddCoins(-kBestMoveCost);
    markedTile_ = *a->tap;
    markedAtMove_ = gc->MoveCount;
    if (highlight) {
      if (SceneObject* tile = gc->tiles[static_cast<size_t>(markedTile_)].Get()) {
        const Vec3 p = tile->Position();
        highlight->SetPosition({p.x, p.y, 0});
      }
      highlight->SetActive(true);
    }
  }
}

void BoardPar::BtnBestMove() {
  GameController* gc = GameController::self;
  if (!gc || !gc->isReady) return;
  // Asked already, or shown for the board as it stands: nothing more to pay for.
  if (hintAsked_ || (markedTile_ >= 0 && markedAtMove_ == gc->MoveCount)) return;
  if (gc->Coins < kBestMoveCost) {
    if (MenuController::self)
      MenuController::self->ShowMessage("The best move costs " + std::to_string(kBestMoveCost) + " coins.");
    return;
  }
  auto board = CurrentBoard();
  if (!board) return;
  hintAsked_ = true;
  hintAtMove_ = gc->MoveCount;
  hintSearch_.Start([board = std::move(*board)](const std::atomic<bool>& cancel) {
    std::optional<int> tap = boardlogic::BestMoveHint(board.cells, board.at, boardlogic::kDefaultOptimalNodeBudget,
                                                      boardlogic::kDefaultHintNodeBudget, &cancel);
    return boardlogic::BackgroundSearch::Answer{0, std::nullopt, tap};
  });
}

void BoardPar::LevelSolved(int level, int moves) {
  solvedLevel_ = level;
  solvedMoves_ = moves;
  ShowStars(0);
  if (level <= 0 || changed_) return;
  awardPending_ = true;
  if (par_) Award();
}

void BoardPar::Award() {
  awardPending_ = false;
  if (!par_ || solvedLevel_ <= 0) return;
  const int stars = StarsFor(solvedMoves_, *par_);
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
}

void BoardPar::ShowPar() { SetText(parText, par_ ? "Par " + std::to_string(*par_) : ""); }

void BoardPar::ShowStars(int stars) {
  SetText(cardPar, stars > 0 && par_ ? "Par " + std::to_string(*par_) : "");
  for (size_t i = 0; i < cardStars.size(); ++i) {
    SceneObject* s = cardStars[i];
    if (!s) continue;
    if (s->ActiveSelf() != (stars > 0)) s->SetActive(stars > 0);
    if (s->sprite) s->sprite->color = static_cast<int>(i) < stars ? kStarLit : kStarDim;
  }
}

void BoardPar::ClearMark() {
  markedTile_ = -1;
  if (highlight && highlight->ActiveSelf()) highlight->SetActive(false);
}
