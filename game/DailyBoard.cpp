// The daily board's road: the day's plan built and proven off the main thread, handed over with
// its par, solved into the day's record and streak; left mid-play, it waits for the same day.
#include "game/DailyBoard.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "board/behaviours/InitializeLevel.h"
#include "board/behaviours/TileScript.h"
#include "board/logic/BoardSolver.h"
#include "board/logic/SlideSolver.h"
#include "game/BoardPar.h"
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "menus/SoundsManager.h"
#include "persistence/ContinueLevel.h"
#include "persistence/DailyResults.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"

using boardlogic::CivilDate;

namespace {
const Color kStarLit = Color::Rgb(240, 186, 40);
const Color kStarDim = Color::Rgb(200, 204, 212, 0.55f);

void LightStars(const std::vector<SceneObject*>& stars, int lit, bool shown) {
  for (size_t i = 0; i < stars.size(); ++i) {
    SceneObject* s = stars[i];
    if (!s) continue;
    if (s->ActiveSelf() != shown) s->SetActive(shown);
    if (s->sprite) s->sprite->color = static_cast<int>(i) < lit ? kStarLit : kStarDim;
  }
}

// The proof of the day's board, in slices: the par of its arrangement (with a shortest solution,
// for the bulb's best move), then whether a board put back can be solved at all. On a thread
// where the build has one, else a slice a frame on the main loop.
class DailyProof : public boardlogic::BackgroundSearch::Job {
 public:
  DailyProof(std::vector<Vec3> cells, std::vector<int> start, std::optional<std::vector<int>> resumed)
      : cells_(std::move(cells)), resumed_(std::move(resumed)) {
    if (auto t = boardlogic::SearchTables::For(cells_)) tables_ = std::make_shared<boardlogic::SearchTables>(std::move(*t));
    solver_ = std::make_unique<boardlogic::BoardSolver>(tables_, cells_, start, boardlogic::BoardSolver::Budgets{});
  }
  bool Step(int64_t work) override {
    if (!solver_->Step(work)) return false;
    if (!startDone_) {
      startDone_ = true;
      par = solver_->Result().par;
      taps = solver_->Result().taps;
      if (!resumed_ || !par) return true;
      // Any solution will do: no exact search, and the bounded one only briefly.
      boardlogic::BoardSolver::Budgets any;
      any.exactNodes = 0;
      any.target.nodeBudget = 500'000;
      solver_ = std::make_unique<boardlogic::BoardSolver>(tables_, cells_, *resumed_, any);
      return false;
    }
    resumable = solver_->Result().Solvable();
    return true;
  }

  std::optional<int> par;
  std::vector<int> taps;
  bool resumable = false;

 private:
  std::vector<Vec3> cells_;
  std::optional<std::vector<int>> resumed_;
  std::shared_ptr<boardlogic::SearchTables> tables_;
  std::unique_ptr<boardlogic::BoardSolver> solver_;
  bool startDone_ = false;
};
}  // namespace


void DailyBoard::OnDestroy() { proof_.Cancel(); }

void DailyBoard::Start() {
  RefreshButton(true);
  RefreshCalendar();
}

CivilDate DailyBoard::TodayDate() const {
  const DateTime now = engine().Clock().LocalNow();
  return {now.year, now.month, now.day};
}

void DailyBoard::BtnPlayDaily() {
  if (!gc || !gc->initializer) return;
  if (SoundsManager::self) SoundsManager::self->PlayButtonSound();
  const CivilDate today = TodayDate();
  proof_.Cancel();
  gc->CleanScene();
  plan_ = boardlogic::DailyBoardPlan(today);
  par_.reset();
  proofAsked_ = false;
  lastFrameTicks_ = engine().UnscaledTicks();
  resume_ = StoredBoard(today);
  if (!resume_) ForgetBoard();
  saved_.clear();
  if (resultCard) resultCard->SetActive(false);
  if (calendarPanel) calendarPanel->SetActive(false);
  // No limit, no reward, no skip: the day's board is played for its par alone.
  gc->levelByNumber = false;
  gc->levelType = LevelType::NONE;
  gc->levelTime = 0;
  gc->allowedMoves = 0;
  gc->rewardCoins = 0;
  gc->levelCost = 0;
  if (gc->btnSkipLevel) gc->btnSkipLevel->SetActive(false);
  if (gc->levelReward) gc->levelReward->SetActive(false);
  if (gc->levelSkipDialog) gc->levelSkipDialog->SetActive(false);
  if (gc->earnCoinsDialog) gc->earnCoinsDialog->SetActive(false);
  gc->initializer->totalTiles = plan_.totalTiles;
  gc->initializer->factor = plan_.factor;
  gc->LoadLevel(plan_.stones, plan_.generator);
  gc->solvedElsewhere = [this](int moves) { Solved(moves); };
  SetText(gc->levelTitle, "Daily " + boardlogic::DateText(today));
  SetText(gc->levelTask1, "Arrange all tiles");
  SetText(gc->levelTask2, "");
  SetText(gc->levelDesc, "Arrange all tiles");
  SetText(progressLine, "Finding the par...");
  phase_ = Phase::Building;
  if (MenuController::self) MenuController::self->ChangeMenu(static_cast<int>(MenuState::IN_GAME));
  // A new player has no back button on a tutorial's board; this board is no tutorial's.
  gc->BackBtnOn_OR_Off(true);
  DebugLog::Log("DailyBoard: " + boardlogic::DateText(today) + (resume_ ? " continues" : " starts"));
}

void DailyBoard::Update() {
  if (!gc) return;
  if (phase_ != Phase::Idle && !gc->solvedElsewhere) {
    // The board was cleared (the player left, another level started).
    proof_.Cancel();
    phase_ = Phase::Idle;
    SetText(progressLine, "");
    if (resultCard) resultCard->SetActive(false);
    RefreshButton(true);
    return;
  }
  if (TakeBuiltBoard() && BoardPar::searchEachBoard) StartProof();
  if (phase_ == Phase::Proving && BoardPar::searchEachBoard) TakeProof();
  if (phase_ == Phase::Playing) {
    if (gc->isReady && gc->MoveCount != lastMoves_) SaveBoard();
  }
  RefreshButton();
}

bool DailyBoard::TakeBuiltBoard() {
  InitializeLevel* init = gc->initializer;
  if (phase_ != Phase::Building || !init || init->Placing() || init->BoardRefused() || gc->bgTiles.empty()) return false;
  // Built: the tap that would shuffle it must not come; the day's arrangement replaces it.
  init->StopRunning();
  if (gc->touchOverlay) gc->touchOverlay->SetActive(false);
  phase_ = Phase::Proving;
  return true;
}

void DailyBoard::StartProof() {
  if (proofAsked_) return;
  proofAsked_ = true;
  std::optional<std::vector<int>> resumed;
  if (resume_) resumed = resume_->first;
  proof_.Start(std::make_shared<DailyProof>(boardlogic::FreePositions(plan_.cells), plan_.at, std::move(resumed)));
}

void DailyBoard::TakeProof() {
  if (!boardlogic::BackgroundSearch::Available()) {
    // Without a thread the proof runs a slice a frame; the progress line is drawn meanwhile.
    const int64_t now = engine().UnscaledTicks();
    const auto since = std::chrono::microseconds((now - lastFrameTicks_) * 1'000'000 / kTicksPerSecond);
    lastFrameTicks_ = now;
    proof_.Pump(boardlogic::BackgroundSearch::FrameShare(since));
  }
  std::shared_ptr<boardlogic::BackgroundSearch::Job> job = proof_.Take();
  auto* proof = dynamic_cast<DailyProof*>(job.get());
  if (!proof) return;
  par_ = proof->par;
  parTaps_ = proof->taps;
  if (!par_) DebugLog::Warn("DailyBoard: the par of " + boardlogic::DateText(plan_.date) + " was not proven; it opens without one");
  if (resume_ && !proof->resumable) {
    DebugLog::Warn("DailyBoard: the board left on " + boardlogic::DateText(plan_.date) +
                   " cannot be solved as stored; the day starts afresh");
    resume_.reset();
    ForgetBoard();
  }
  Open();
}

void DailyBoard::Settle(double seconds) {
  TakeBuiltBoard();
  if (phase_ != Phase::Proving) return;
  StartProof();
  if (!proof_.Wait(std::chrono::milliseconds(static_cast<long long>(seconds * 1000))))
    DebugLog::Warn("search: the daily par is still being found after " + std::to_string(seconds) + " s");
  TakeProof();
}

void DailyBoard::Place(const std::vector<int>& at) {
  const std::vector<Vec3> cells = boardlogic::FreePositions(plan_.cells);
  for (size_t c = 0; c < at.size() && c < cells.size(); ++c) {
    const Vec3 p(cells[c].x, cells[c].y, 0);
    if (at[c] < 0) {
      InitializeLevel::hiddenField = p;
      continue;
    }
    SceneObject* o = static_cast<size_t>(at[c]) < gc->tiles.size() ? gc->tiles[static_cast<size_t>(at[c])].Get() : nullptr;
    TileScript* ts = o ? o->GetBehaviour<TileScript>() : nullptr;
    if (!ts) continue;
    ts->targetPos = p;
    ts->targetOffset = {};
    ts->isMoving = false;
    ts->arrivalPending = false;
    o->SetPosition(p);
  }
}

void DailyBoard::Open() {
  phase_ = Phase::Playing;
  SetText(progressLine, "");
  Place(plan_.at);
  gc->MoveCount = 0;
  if (gc->initializer) gc->initializer->OpenForPlay(false);
  // The par is of the day's arrangement, wherever a board put back now stands.
  if (par && par_) par->ProvenPar(*par_, parTaps_);
  if (resume_) {
    Place(resume_->first);
    gc->MoveCount = resume_->second;
    for (const ObjRef& t : gc->tiles)
      if (TileScript* ts = t ? t->GetBehaviour<TileScript>() : nullptr) ts->InPositionAction();
    resume_.reset();
  }
  // Power-ups would change the board the par is of.
  for (SceneObject* w : gc->PowerUpWidgets())
    if (w) w->SetActive(false);
  lastMoves_ = gc->MoveCount;
  saved_ = Arrangement();
  gc->HintPlacement();
}

void DailyBoard::Solved(int moves) {
  phase_ = Phase::Solved;
  ForgetBoard();
  const CivilDate day = plan_.date;
  solvedMoves_ = moves;
  solvedStars_ = par_ ? BoardPar::StarsFor(moves, *par_) : 0;
  // Without a proven par there are no stars, and a day without stars is not a solved day.
  if (solvedStars_ > 0) DailyResults::RecordSolve(engine().Prefs(), day, moves, solvedStars_);
  // As a level's card, two seconds after the solve, once the tiles have glowed.
  Invoke("ShowDailyResult", [this] { ShowResult(); }, 2.0f);
  RefreshButton(true);
  RefreshCalendar();
}

void DailyBoard::ShowResult() {
  if (!resultCard || phase_ != Phase::Solved) return;
  PreferenceStore& prefs = engine().Prefs();
  const DailyResults::Streak s = DailyResults::ReadStreak(prefs);
  SetText(resultTitle, "Daily " + boardlogic::DateText(plan_.date));
  SetText(resultMoves, std::to_string(solvedMoves_) + " moves, par " + (par_ ? std::to_string(*par_) : "unknown"));
  SetText(resultStreak, "Streak " + std::to_string(DailyResults::CurrentOn(s, TodayDate())));
  LightStars(resultStars, solvedStars_, true);
  resultCard->SetActive(true);
}

void DailyBoard::BtnShareDaily() {
  if (phase_ != Phase::Solved || !par_) return;
  engine().App().Share("Tessaro", DailyResults::ShareText(plan_.date, solvedMoves_, *par_, solvedStars_));
}

void DailyBoard::BtnDailyMenu() {
  if (resultCard) resultCard->SetActive(false);
  if (gc) gc->CleanScene();
  if (MenuController::self) MenuController::self->ChangeMenu(static_cast<int>(MenuState::MAIN));
}

void DailyBoard::BtnDailyCalendar() {
  RefreshCalendar();
  if (calendarPanel) calendarPanel->SetActive(true);
}

void DailyBoard::CloseDailyCalendar() {
  if (calendarPanel) calendarPanel->SetActive(false);
}

DailyBoard::Today DailyBoard::Summary() {
  PreferenceStore& prefs = engine().Prefs();
  Today t;
  t.date = TodayDate();
  if (phase_ != Phase::Idle && plan_.date == t.date) t.par = par_;
  const std::optional<DailyResults::Day> d = DailyResults::ReadDay(prefs, t.date);
  if (d) {
    t.best = d->best;
    t.stars = d->stars;
  }
  t.solvedToday = d.has_value();
  const DailyResults::Streak s = DailyResults::ReadStreak(prefs);
  t.streak = DailyResults::CurrentOn(s, t.date);
  t.longestStreak = s.longest;
  return t;
}

void DailyBoard::RefreshButton(bool force) {
  if (!playButton) return;
  const CivilDate today = TodayDate();
  const int key = boardlogic::DateKey(today);
  // Read again only when the day turns or a solve changed it: a damaged value is told once.
  if (key == shownKey_ && !force) return;
  shownKey_ = key;
  const std::optional<DailyResults::Day> d = DailyResults::ReadDay(engine().Prefs(), today);
  const int stars = d ? d->stars : 0;
  SetText(playButton->Child(0), "Daily " + boardlogic::DateText(today));
  LightStars(buttonStars, stars, stars > 0);
}

void DailyBoard::RefreshCalendar() {
  PreferenceStore& prefs = engine().Prefs();
  const int64_t today = boardlogic::DayNumber(TodayDate());
  const int count = static_cast<int>(calendarDays.size());
  for (int i = 0; i < count; ++i) {
    SceneObject* cell = calendarDays[static_cast<size_t>(i)];
    if (!cell) continue;
    const CivilDate day = boardlogic::DateOfDay(today - (count - 1 - i));
    const std::optional<DailyResults::Day> d = DailyResults::ReadDay(prefs, day);
    SetText(cell->Child(0), std::to_string(day.day));
    std::vector<SceneObject*> stars;
    for (int k = 1; k <= 3 && k < cell->ChildCount(); ++k) stars.push_back(cell->Child(k));
    LightStars(stars, d ? d->stars : 0, d.has_value());
  }
  SetText(calendarLongest, "Longest streak " + std::to_string(DailyResults::ReadStreak(prefs).longest));
}

std::vector<int> DailyBoard::Arrangement() const {
  std::vector<Vec3> homes, now;
  for (const ObjRef& t : gc->tiles) {
    TileScript* ts = t ? t->GetBehaviour<TileScript>() : nullptr;
    if (!ts) return {};
    homes.push_back(ts->initPos);
    now.push_back(ts->targetPos);
  }
  auto b = boardlogic::BoardFromPositions(homes, now, InitializeLevel::hiddenField);
  return b ? b->at : std::vector<int>{};
}

void DailyBoard::SaveBoard() {
  std::vector<int> at = Arrangement();
  lastMoves_ = gc->MoveCount;
  if (at.empty() || at == saved_) return;
  PreferenceStore& prefs = engine().Prefs();
  PreferenceBatch batch(prefs);
  prefs.SetInt(kBoardDateKey, boardlogic::DateKey(plan_.date));
  prefs.SetInt(kBoardMovesKey, gc->MoveCount);
  for (size_t c = 0; c < at.size(); ++c) prefs.SetInt(BoardCellKey(static_cast<int>(c)), at[c]);
  saved_ = std::move(at);
}

void DailyBoard::ForgetBoard() {
  PreferenceStore& prefs = engine().Prefs();
  if (!prefs.HasKey(kBoardDateKey)) return;
  // Deleting one key is not among the store's operations: a date of 0 marks no board.
  PreferenceBatch batch(prefs);
  prefs.SetInt(kBoardDateKey, 0);
}

std::optional<std::pair<std::vector<int>, int>> DailyBoard::StoredBoard(const CivilDate& day) {
  PreferenceStore& prefs = engine().Prefs();
  const int date = prefs.GetInt(kBoardDateKey, 0);
  if (date == 0) return std::nullopt;
  // Another day's board is that day's: today has its own.
  if (date != boardlogic::DateKey(day)) return std::nullopt;
  const int n = static_cast<int>(plan_.at.size());
  std::vector<int> at;
  std::vector<bool> seen(static_cast<size_t>(n), false);
  int empties = 0;
  for (int c = 0; c < n; ++c) {
    const std::string key = BoardCellKey(c);
    const int v = prefs.GetInt(key, -2);
    if (!prefs.HasKey(key) || v < -1 || v >= n - 1 || (v >= 0 && seen[static_cast<size_t>(v)])) {
      DebugLog::Warn("DailyBoard: the stored board of " + boardlogic::DateText(day) + " is damaged at cell " +
                     std::to_string(c) + "; the day starts afresh");
      return std::nullopt;
    }
    if (v < 0) ++empties; else seen[static_cast<size_t>(v)] = true;
    at.push_back(v);
  }
  const int moves = prefs.GetInt(kBoardMovesKey, -1);
  if (empties != 1 || moves < 0 || moves > ContinueLevel::kMaxMoves) {
    DebugLog::Warn("DailyBoard: the stored board of " + boardlogic::DateText(day) + " does not hold together; the day starts afresh");
    return std::nullopt;
  }
  return std::make_pair(std::move(at), moves);
}
