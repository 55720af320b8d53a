// Board builds (generated layouts and level text resources), the empty cell, the shuffle and the
// bulb hint's tile layer.
#include "board/behaviours/InitializeLevel.h"

#include <cmath>

#include <algorithm>
#include <optional>

#include "aids/Tutorial_M.h"
#include "aids/Tutorials.h"
#include "board/behaviours/BgScaleToScreenSize.h"
#include "board/behaviours/BoardStateScene.h"
#include "board/behaviours/TileScript.h"
#include "board/logic/BoardLayout.h"
#include "board/logic/LevelText.h"
#include "board/logic/SlideSolver.h"
#include "game/GameController.h"
#include "game/StaticStrings.h"
#include "menus/MenuController.h"
#include "platform/DebugLog.h"
#include "services/MyGameAnalytics.h"

using boardlogic::BoardCell;
using boardlogic::CellKind;

namespace {
constexpr float kGeneratedCellWait = 0.01f;
constexpr float kFileCellWait = 0.02f;
constexpr float kHexagonFinalWait = 0.2f;
constexpr float kBackgroundDepth = 2.0f;
constexpr float kShuffleSpeed = 20.0f;
constexpr float kPlaySpeed = 10.0f;

TileScript* Script(const ObjRef& ref) { return ref ? ref->GetBehaviour<TileScript>() : nullptr; }
}  // namespace

InitializeLevel::~InitializeLevel() = default;

void InitializeLevel::Awake() {
  for (SceneObject* b : bulbTutorial)
    if (b) b->SetActive(false);
}

void InitializeLevel::Start() {}

void InitializeLevel::StopRunning() {
  if (buildRoutine_) StopRoutine(buildRoutine_);
  if (shuffleRoutine_) StopRoutine(shuffleRoutine_);
  buildRoutine_ = 0;
  building_ = placing_ = false;
  // A shuffle cut short would leave the fast speed behind.
  EndShuffle();
}

void InitializeLevel::EndShuffle() {
  shuffling_ = false;
  shuffleRoutine_ = 0;
  GameController::tileSpeed = kPlaySpeed;
}

// ---------------------------------------------------------------------------------------------
// Generated boards

void InitializeLevel::InitializeHexTiles(const std::vector<int>& blockedCells, int algoNum) {
  StopRunning();
  ShowTiles();  // the bulb may have hidden the last board's tiles
  boardRefused_ = false;
  std::optional<std::vector<BoardCell>> cells = boardlogic::LayoutGeneratedBoard(algoNum, totalTiles, factor, blockedCells);
  if (!cells) {
    DebugLog::Log("InitializeHexTiles: generator " + std::to_string(algoNum) + " with factor " + std::to_string(factor) +
                  " has no layout; no board built");
    return;
  }
  uint64_t id = StartRoutine(BuildCells(std::move(*cells), algoNum == boardlogic::kHexagonLayout));
  if (building_) buildRoutine_ = id;
}

void InitializeLevel::RaiseBuilding(const std::vector<BoardCell>& cells) {
  GameController* gc = gameController;
  if (!gc) return;
  const std::vector<Vec3> free = boardlogic::FreePositions(cells);
  BoardEvents::Event e{BoardEvents::Kind::Building};
  e.cells = free;
  gc->boardEvents.Raise(e);
}

Routine InitializeLevel::BuildCells(std::vector<BoardCell> cells, bool hexagonLayout) {
  building_ = placing_ = true;
  // The searches of the board start on its shape while it is built and shuffled.
  RaiseBuilding(cells);
  boardlogic::BoardBounds bounds;
  if (tilesContainer) tilesContainer->SetPosition({0, 0, 0});
  if (bgTilesContainer) bgTilesContainer->SetPosition({0, 0, 0});
  for (const BoardCell& cell : cells) {
    // The empty cell is the last one and follows the cell before it without a wait.
    if (cell.kind != CellKind::Empty) co_await WaitSeconds{kGeneratedCellWait};
    PlaceCell(cell, hexagonLayout, bounds);
    if (cell.kind == CellKind::Empty) break;
  }
  FinishBuild();
  if (hexagonLayout)
    co_await WaitSeconds{kHexagonFinalWait};
  else
    co_await WaitFrame{};
  building_ = false;
  buildRoutine_ = 0;
}

void InitializeLevel::PlaceCell(const BoardCell& cell, bool hexagonLayout, boardlogic::BoardBounds& bounds) {
  if (cell.kind == CellKind::Empty)
    PlaceEmpty(cell, hexagonLayout);
  else if (cell.kind == CellKind::Stone)
    PlaceStone(cell, hexagonLayout);
  else
    PlaceTile(cell, hexagonLayout);
  FrameCamera(bounds, cell.position);
}

void InitializeLevel::PlaceTile(const BoardCell& cell, bool hexagonLayout) {
  SceneObject* tile = engine().Instantiate(hexTileObj, cell.position);
  if (!tile) return;
  if (hexagonLayout && Tutorial_M::instance) Tutorial_M::instance->hexTiles.push_back(tile);
  if (tilesContainer) tile->SetParent(tilesContainer, true);
  SetText(tile->Child(1), boardlogic::CellLabel(cell));
  if (gameController) gameController->tiles.push_back(tile);
  SceneObject* bg = PlaceBackground(cell.position, boardlogic::CellLabel(cell));
  if (hexagonLayout && Tutorial_M::instance && bg) Tutorial_M::instance->BgTiles.push_back(bg);
}

void InitializeLevel::PlaceStone(const BoardCell& cell, bool hexagonLayout) {
  SceneObject* tile = engine().Instantiate(hexTileObj, cell.position);
  if (!tile) return;
  if (hexagonLayout && Tutorial_M::instance) Tutorial_M::instance->hexTiles.push_back(tile);
  if (tilesContainer) tile->SetParent(tilesContainer, true);
  SetText(tile->Child(1), "");
  if (SceneObject* face = tile->Child(0); face && face->sprite) face->sprite->sprite = StoneSprite;
  tile->tag = "stone";
  if (TileScript* ts = tile->GetBehaviour<TileScript>()) ts->RecordHome();
  if (gameController) gameController->fixedTiles.push_back(tile);
  PlaceBackground(cell.position, "");
}

void InitializeLevel::PlaceEmpty(const BoardCell& cell, bool hexagonLayout) {
  hiddenField = Vec3(cell.position.x, cell.position.y, 0);
  SceneObject* bg = PlaceBackground(cell.position, "");
  if (hexagonLayout && Tutorial_M::instance && bg) Tutorial_M::instance->BgTiles.push_back(bg);
}

SceneObject* InitializeLevel::PlaceBackground(const Vec3& position, const std::string& label) {
  SceneObject* bg = engine().Instantiate(bgTileObj, position);
  if (!bg) return nullptr;
  SetText(bg->Child(1), label);
  if (gameController) gameController->bgTiles.push_back(bg);
  if (bgTilesContainer) bg->SetParent(bgTilesContainer, true);
  return bg;
}

void InitializeLevel::FrameCamera(boardlogic::BoardBounds& bounds, const Vec3& position) {
  bounds.Include(position);
  if (auto frame = bounds.Frame()) {
    engine().camera.position = frame->position;
    engine().camera.orthographicSize = frame->orthographicSize;
  }
}

void InitializeLevel::FinishBuild() {
  placing_ = false;
  if (bgTilesContainer) bgTilesContainer->SetPosition({0, 0, kBackgroundDepth});
  if (gameController && gameController->touchOverlay) gameController->touchOverlay->SetActive(true);
  if (gameController && gameController->groundObject) {
    // Screen y grows downwards here, so the bottom centre of the view is (width / 2, height).
    Engine& e = engine();
    Vec3 p = e.ScreenToWorld({e.ScreenWidth() / 2.0f, static_cast<float>(e.ScreenHeight()), 0});
    gameController->groundObject->SetPosition({p.x, p.y, 0});
  }
  if (_scaleBG)
    if (auto* scaler = _scaleBG->GetBehaviour<BgScaleToScreenSize>()) scaler->Resize();
  PrepareOpening();
}

void InitializeLevel::PrepareOpening() {
  // What comes up when the shuffled board opens for play (the bulb's pointers and line, the
  // power-up widgets) has its pictures made now, while the board waits for its shuffle, so
  // that the frame the board opens in makes none. So has the bulb's button, repainted first
  // when the shuffle starts (a face is kept as a picture from its second drawing on).
  Engine& e = engine();
  e.PrepareToShow(bulbButton);
  if (e.Prefs().GetInt(bulbtutorial_Key, 0) == 0)
    for (SceneObject* b : bulbTutorial) e.PrepareToShow(b);
  if (gameController)
    for (SceneObject* w : gameController->PowerUpWidgets()) e.PrepareToShow(w);
  // The level-complete card is the largest picture a level shows: made while the level is
  // played, not in the frame that shows the card.
  if (gameController && gameController->textLvltxt && gameController->textLvltxt->Parent())
    e.PrepareToShow(gameController->textLvltxt->Parent());
}

// ---------------------------------------------------------------------------------------------
// Boards read from level text resources

void InitializeLevel::InitializeFileTiles(int lvlNum) {
  StopRunning();
  ShowTiles();
  // A file board is not started through LoadLevel, which closes the board for generated ones.
  if (gameController) gameController->isReady = false;
  uint64_t id = StartRoutine(CreateFileTiles(lvlNum));
  if (building_) buildRoutine_ = id;
}

bool InitializeLevel::ReadFileBoard(int lvlNum, std::vector<BoardCell>& cells) {
  const std::string name = boardlogic::LevelResourceName(lvlNum);
  std::optional<std::string> text = engine().Resources().Load(name);
  boardlogic::LevelTextResult parsed;
  if (!text)
    parsed.error = boardlogic::MissingLevelResource(name);
  else
    parsed = boardlogic::ParseLevelText(name, *text);
  if (!parsed.Ok()) {
    DebugLog::Log("InitializeFileTiles: level refused, " + parsed.error->Message());
    if (MenuController::self) MenuController::self->ShowMessage("This level could not be loaded.");
    return false;
  }
  cells = std::move(parsed.cells);
  return true;
}

Routine InitializeLevel::CreateFileTiles(int lvlNum) {
  // The whole resource is read and checked before anything is built, so a bad one leaves no
  // half-built board.
  std::vector<BoardCell> cells;
  if (!ReadFileBoard(lvlNum, cells)) {
    boardRefused_ = true;
    co_return;
  }
  boardRefused_ = false;
  building_ = placing_ = true;
  RaiseBuilding(cells);
  // This step runs at once, before the catalogue computes a per-cell reward, and the shuffle
  // counts its jumps from it: both must follow this board, not the last generated one.
  totalTiles = static_cast<int>(cells.size());
  if (tilesContainer) tilesContainer->SetPosition({0, 0, 0});
  if (bgTilesContainer) bgTilesContainer->SetPosition({0, 0, 0});
  boardlogic::BoardBounds bounds;
  for (const BoardCell& cell : cells) {
    // The first cell shows at once; the empty cell, the last one, is followed by no wait.
    PlaceCell(cell, false, bounds);
    if (cell.kind == CellKind::Empty) break;
    co_await WaitSeconds{kFileCellWait};
  }
  FinishBuild();
  building_ = false;
  buildRoutine_ = 0;
}

// ---------------------------------------------------------------------------------------------
// The bulb hint's tile layer

void InitializeLevel::ShowTiles() {
  if (tilesContainer) tilesContainer->SetActive(true);
}

void InitializeLevel::HideTiles() {
  if (tilesContainer) tilesContainer->SetActive(false);
  auto& prefs = engine().Prefs();
  if (prefs.GetInt(bulbtutorial_Key, 0) == 0) {
    for (SceneObject* b : bulbTutorial)
      if (b) b->SetActive(false);
    prefs.SetInt(bulbtutorial_Key, 1);
    if (gameController) gameController->BulbInfoTutorial = false;
  }
}

void InitializeLevel::PulseBulb() {
  // The pointers' line turns from what the bulb does to what the player must do now.
  for (SceneObject* b : bulbTutorial)
    if (b && b->ChildCount() > 0 && b->Child(0)->text) b->Child(0)->text->text = "Tap the bulb first";
  if (!bulbButton) return;
  // A pulse still running ends first, so pulses in a row never leave the button grown.
  Tweens::Complete(bulbButton);
  ObjRef bulb(bulbButton);
  Tweens::Float(bulbButton, 0, 1, 0.45f, [bulb](float t) {
    if (SceneObject* b = bulb.Get()) {
      float k = 1 + 0.3f * std::sin(t * 3.14159265f);
      b->localScale = {k, k, 1};
    }
  });
}

// ---------------------------------------------------------------------------------------------
// The shuffle

void InitializeLevel::Shuffle() {
  if (placing_) {
    DebugLog::Log("Shuffle: the board is still being built; ignored");
    return;
  }
  if (shuffling_) {
    DebugLog::Log("Shuffle: a shuffle is already running; ignored");
    return;
  }
  if (boardRefused_) {
    DebugLog::Log("Shuffle: the level's board was refused; nothing to shuffle");
    return;
  }
  uint64_t id = StartRoutine(ShuffleRoutine());
  if (shuffling_) shuffleRoutine_ = id;
  if (gameController) {
    if (gameController->touchOverlay) gameController->touchOverlay->SetActive(false);
    if (MyGameAnalytics::_instance) MyGameAnalytics::_instance->StartGameRound();
    gameController->MoveCount = 0;
  }
}

bool InitializeLevel::TilesAllHome() const {
  // The completion test: every movable tile's target equals its home.
  for (const ObjRef& t : gameController->tiles)
    if (TileScript* ts = Script(t); ts && !ts->IsInPlace()) return false;
  return true;
}

bool InitializeLevel::TilesMoving() const {
  // A tile hidden by the bulb does not tick, so it would never arrive: only shown ones count.
  for (const ObjRef& t : gameController->tiles)
    if (TileScript* ts = Script(t); ts && ts->isMoving && t->ActiveInHierarchy()) return true;
  return false;
}

int InitializeLevel::TilesHome() const {
  int home = 0;
  for (const ObjRef& t : gameController->tiles)
    if (TileScript* ts = Script(t); ts && ts->IsInPlace()) ++home;
  return home;
}

bool InitializeLevel::WithinMoveLimit() const {
  if (gameController->levelType != LevelType::MOVES) return true;
  // A board that cannot be read is not judged; one the solver cannot search is let through.
  std::optional<boardlogic::BoardState> state = BoardStateScene::FromScene(*gameController);
  if (!state) return true;
  if (static_cast<int>(state->tiles.size()) + 1 > boardlogic::kMaxSolverCells) return true;
  std::optional<boardlogic::SlideBoard> board = state->Slides();
  return board && boardlogic::ShortestSlideSolution(board->cells, board->at, gameController->allowedMoves).has_value();
}

Routine InitializeLevel::ShuffleRoutine() {
  GameController* gc = gameController;
  if (!gc) co_return;
  shuffling_ = true;
  auto& prefs = engine().Prefs();
  auto& tiles = gc->tiles;
  gc->isReady = false;
  GameController::tileSpeed = kShuffleSpeed;
  bool shuffleComplete = true;
  // A level started by its number is shuffled as itself while the tutorial is pending.
  const bool tutorialBoard = prefs.GetInt(StaticStrings::M_Tutorial_Key, 0) != 1 && !gc->levelByNumber;
  if (tutorialBoard) {
    // A guided tutorial board is scrambled by a fixed script.
    if (Tutorial_M::instance) Tutorial_M::instance->TutorialIsActive();
    int lvl = prefs.GetInt(StaticStrings::M_Tutorial_Lvl_Key, 0);
    std::vector<size_t> script;
    if (lvl == 1) script = {0};
    if (lvl == 2) script = {1, 0, 1};
    for (size_t k : script) {
      if (k >= tiles.size() || !Script(tiles[k])) {
        DebugLog::Log("Shuffle: the tutorial board has too few tiles for its script; left as built");
        break;
      }
      Script(tiles[k])->Swap();
    }
  } else {
    const int jumps = boardlogic::ShuffleJumpCount(totalTiles);
    const float wait = boardlogic::ShuffleStepWait(totalTiles);
    // A pass over a board like this always leaves it solved; it would be repeated for ever.
    if (tiles.empty() || jumps == 0 || (tiles.size() == 1 && jumps % 2 == 0)) {
      DebugLog::Log("Shuffle: " + std::to_string(tiles.size()) + " movable tile(s) and " + std::to_string(jumps) +
                    " jumps cannot scramble this board; handed over as built");
      shuffleComplete = false;
    }
    int passes = 0;
    while (shuffleComplete) {
      for (int i = 0; i < jumps; ++i) {
        if (tiles.empty()) {
          DebugLog::Log("Shuffle: the board was cleared while shuffling; stopped");
          EndShuffle();
          co_return;
        }
        int index = engine().Random().Range(0, static_cast<int>(tiles.size()));
        if (TileScript* ts = Script(tiles[static_cast<size_t>(index)])) ts->Swap();
        co_await WaitSeconds{wait};
      }
      ++passes;
      // A solved board is scrambled again, and so is a MOVES board that needs more moves
      // than the level allows.
      // A pass that leaves too many tiles home is also run again, as long as the pass cap lets.
      if (TilesAllHome()) continue;
      if (!WithinMoveLimit()) {
        if (passes < maxMovesPasses) continue;
        DebugLog::Log("Shuffle: no arrangement within " + std::to_string(gc->allowedMoves) + " moves after " +
                      std::to_string(passes) + " passes; handed over as it is");
      } else if (boardlogic::ShufflePassTooTidy(TilesHome(), static_cast<int>(tiles.size())) &&
                 passes < maxMovesPasses) {
        continue;
      }
      shuffleComplete = false;
    }
  }
  // Tiles still sliding to their last targets would land on a ready board and count as moves.
  while (TilesMoving()) co_await WaitFrame{};
  for (const ObjRef& t : tiles)
    if (TileScript* ts = Script(t); ts && ts->isMoving) {
      // Hidden by the bulb: it lands where it is going at once.
      t->SetPosition(ts->targetPos);
      ts->isMoving = false;
    }
  OpenForPlay(tutorialBoard);
  EndShuffle();
}

void InitializeLevel::OpenForPlay(bool tutorialBoard) {
  GameController* gc = gameController;
  if (!gc) return;
  // A player who has not used the bulb yet is pointed at it.
  if (!tutorialBoard && engine().Prefs().GetInt(bulbtutorial_Key, 0) == 0) {
    for (SceneObject* b : bulbTutorial)
      if (b) b->SetActive(true);
    gc->BulbInfoTutorial = true;
  }
  // The board opens for play: the tiles stop at their cells.
  for (const ObjRef& t : gc->tiles)
    if (TileScript* ts = Script(t)) ts->InPositionAction();
  gc->isReady = true;
  // The par's search and a stored board's moves are of the arrangement handed over.
  gc->boardEvents.Raise(BoardEvents::Kind::Ready);
  // The pointer's tick hid it while the tiles settled (the board was not ready yet); a
  // tutorial board shows it again now that it is.
  if (tutorialBoard && Tutorial_M::instance) Tutorial_M::instance->TutorialIsActive();
  if (Tutorial_M::instance) {
    Tutorial_M::instance->distance.clear();
    Tutorial_M::instance->ItrationNull();
    Tutorial_M::instance->CheckTheBlankTile();
  }
  if (gc->tutorials) gc->tutorials->ShowTutorial();
  gc->HintPlacement();
  gc->AfterLoadingLevel();
}
