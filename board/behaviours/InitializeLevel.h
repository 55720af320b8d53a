// Builds a level's board cell by cell (generated layouts or a level text resource), holds the
// empty cell's position, scrambles the board, and hides or shows the tile layer for the hint.
#pragma once
#include <string>
#include <vector>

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
  SceneObject* _scaleBG = nullptr;
  std::string StoneSprite = "stone";
  std::vector<SceneObject*> bulbTutorial;
  std::string bulbtutorial_Key = "bulbtutorial_Key";

  void Awake() override;
  void Start() override;

  void InitializeHexTiles(const std::vector<int>& blockedCells, int algoNum);
  Routine CreateHexTiles(std::vector<int> blockedCells);
  Routine CreateHexTilesBox(std::vector<int> blockedCells);
  void ShowTiles();
  void HideTiles();

  // Boards read from level text resources.
  void InitializeFileTiles(int lvlNum);
  Routine CreateFileTiles(int lvlNum);

  // The shuffle that follows every build.
  void Shuffle();
  Routine ShuffleRoutine();

  // True while a build or a shuffle routine runs.
  bool Busy() const { return buildRoutine_ != 0 || shuffleRoutine_ != 0; }

 private:
  uint64_t buildRoutine_ = 0;
  uint64_t shuffleRoutine_ = 0;
};
