// Authoring component: writes the board laid out under `levelTiles` as a level text file.
#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class CreateLevel : public Behaviour {
 public:
  int levelNum = 0;
  // Its children are the board's cells in board order, the empty cell last.
  SceneObject* levelTiles = nullptr;
  // The folder the file's relative path "Levels\<n>.txt" starts from: the working directory.
  std::string outputFolder = ".";

  // On creation: writes the file.
  void Awake() override;
  // The text written for the current children of `levelTiles`.
  std::string LevelText() const;
  // Where the file goes on this system ("Levels/<n>.txt" under `outputFolder`).
  std::string OutputPath() const;
  bool written = false;
};
