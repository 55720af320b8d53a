// Test helper: the free cells of every catalogue board, in the solvers' order (tiles by number, the empty cell last).
#pragma once
#include <string>
#include <vector>

#include "board/logic/HexLattice.h"
#include "board/logic/LevelCatalogue.h"
#include "board/logic/LevelText.h"
#include "boardlogic/LevelFiles.h"

struct CatalogueBoard {
  int entry = 0;
  std::vector<Vec3> cells;
};

// Stones are left out; the build places the empty cell last, so it is last here too.
inline std::vector<CatalogueBoard> CatalogueBoards() {
  std::vector<CatalogueBoard> out;
  for (const boardlogic::LevelEntry& e : boardlogic::CatalogueEntries()) {
    std::vector<boardlogic::BoardCell> cells;
    if (e.IsFileLevel()) {
      auto text = ReadLevelResource(std::to_string(e.fileLevel));
      if (!text) continue;
      cells = boardlogic::ParseLevelText(boardlogic::LevelResourceName(e.fileLevel), *text).cells;
    } else if (auto built = boardlogic::GeneratedBoard(e)) {
      cells = *built;
    }
    if (!cells.empty()) out.push_back({e.entry, boardlogic::FreePositions(cells)});
  }
  return out;
}

// The free cells of one catalogue entry; none for an entry the catalogue does not have.
inline const std::vector<Vec3>& CellsOfEntry(int entry) {
  static const std::vector<CatalogueBoard> all = CatalogueBoards();
  for (const CatalogueBoard& b : all)
    if (b.entry == entry) return b.cells;
  static const std::vector<Vec3> none;
  return none;
}
