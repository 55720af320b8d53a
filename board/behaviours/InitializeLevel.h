// Builds a level's board cell by cell (generated layouts or a level text resource), holds the
// empty cell's position, scrambles the board, and hides or shows the tile layer for the hint.
#pragma once
#include <string>
#include <vector>

#include "board/logic/HexLattice.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Vec3.h"

class GameController;

class InitializeLevel : public Behaviour {
 public:
  ~InitializeLevel() override;

  SceneObject* tilesContainer = nullptr;
  SceneObject* bgTilesContainer = nullptr;
  Engine::Template hexTileObj;
  Engine::Template bgTileObj;
  // The empty cell: shared by every tile; kept from one board to the next until a build sets it.
  static inline Vec3 hiddenField{};
  GameController* gameController = nullptr;
  int totalTiles = 25;
  int factor = 1;
  SceneObject* _scaleBG = nullptr;  // carries a BgScaleToScreenSize
  std::string StoneSprite = "stone";
  std::vector<SceneObject*> bulbTutorial;
  SceneObject* bulbButton = nullptr;  // pulsed by a tap on a tile while the bulb pointers show
  std::string bulbtutorial_Key = "bulbtutorial_Key";

  void Awake() override;
  void Start() override;

  // Builds the board that the layout of generator `algoNum` (hexagon or box) plans; nothing for a
  // generator without a layout.
  void InitializeHexTiles(const std::vector<int>& blockedCells, int algoNum);
  void ShowTiles();
  void HideTiles();
  // Draws the eye to the bulb: a tile tapped while taps wait for the bulb would do nothing.
  void PulseBulb();

  // Boards read from level text resources.
  void InitializeFileTiles(int lvlNum);
  Routine CreateFileTiles(int lvlNum);

  // The shuffle that follows every build.
  void Shuffle();
  Routine ShuffleRoutine();

  // The end of every shuffle: the tiles rest at their cells, the board is ready, and the tutorial
  // hints, the move hint and the power-up widgets follow it. A board put back as it was left
  // opens the same way.
  void OpenForPlay(bool tutorialBoard);

  // True while a build or a shuffle routine runs.
  bool Busy() const { return building_ || shuffling_; }
  // True while a build is still placing cells (before it shows the touch overlay).
  bool Placing() const { return placing_; }
  // True when the last requested file board was refused (missing or unreadable resource).
  bool BoardRefused() const { return boardRefused_; }
  // Passes a MOVES level's shuffle may repeat to find a board solvable within the limit.
  int maxMovesPasses = 200;
  // Stops a build or shuffle still running, so that two boards never mix.
  void StopRunning();

 private:
  Routine BuildCells(std::vector<boardlogic::BoardCell> cells, bool hexagonLayout);
  // Tells the board's listeners the free cells of the board about to be built.
  void RaiseBuilding(const std::vector<boardlogic::BoardCell>& cells);
  // Places one cell of the plan as it is (tile, stone or the empty cell) and widens the camera.
  void PlaceCell(const boardlogic::BoardCell& cell, bool hexagonLayout, boardlogic::BoardBounds& bounds);
  void PlaceTile(const boardlogic::BoardCell& cell, bool hexagonLayout);
  void PlaceStone(const boardlogic::BoardCell& cell, bool hexagonLayout);
  void PlaceEmpty(const boardlogic::BoardCell& cell, bool hexagonLayout);
  SceneObject* PlaceBackground(const Vec3& position, const std::string& label);
  void FrameCamera(boardlogic::BoardBounds& bounds, const Vec3& position);
  void FinishBuild();
  void PrepareOpening();
  // Loads and reads "levels/<n>"; on a fault logs it, tells the player and returns false.
  bool ReadFileBoard(int lvlNum, std::vector<boardlogic::BoardCell>& cells);
  bool TilesAllHome() const;
  bool TilesMoving() const;
  int TilesHome() const;
  // For a MOVES level: whether the board can be solved within the moves allowed.
  bool WithinMoveLimit() const;
  // The shuffle's clean-up on every way out (its end, a cleared board, StopRunning): no shuffle
  // runs and the tiles slide at play speed.
  void EndShuffle();

  uint64_t buildRoutine_ = 0;
  uint64_t shuffleRoutine_ = 0;
  bool building_ = false;
  bool placing_ = false;
  bool shuffling_ = false;
  bool boardRefused_ = false;
};
