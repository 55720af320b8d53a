// Board builds, the empty cell, the shuffle and the bulb hint's tile layer.
// (The builds and the shuffle are being written; see the board issue.)
#include "board/behaviours/InitializeLevel.h"

#include "game/GameController.h"

InitializeLevel::~InitializeLevel() = default;

void InitializeLevel::Awake() {}

void InitializeLevel::Start() {
  for (SceneObject* b : bulbTutorial)
    if (b) b->SetActive(false);
}

void InitializeLevel::InitializeHexTiles(const std::vector<int>&, int) {}
Routine InitializeLevel::CreateHexTiles(std::vector<int>) { co_return; }
Routine InitializeLevel::CreateHexTilesBox(std::vector<int>) { co_return; }
void InitializeLevel::InitializeFileTiles(int) {}
Routine InitializeLevel::CreateFileTiles(int) { co_return; }
void InitializeLevel::Shuffle() {}
Routine InitializeLevel::ShuffleRoutine() { co_return; }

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
