// Authoring component: lays out a grid of template instances with unit spacing.
#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

class LevelSetting : public Behaviour {
 public:
  Engine::Template tiles;
  int ColumnLength = 0;
  int RowHeight = 0;
  // ColumnLength by RowHeight: tilesArray[i][j] stands at (i, j, 0).
  std::vector<std::vector<SceneObject*>> tilesArray;

  // On creation: builds the grid.
  void Awake() override;
};
