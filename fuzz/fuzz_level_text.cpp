// libFuzzer target for the level text reader: any bytes are read without a crash, a board that
// parses is well formed, and writing it back gives a text that reads as the same board.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "board/logic/LevelText.h"

using boardlogic::BoardCell;
using boardlogic::CellKind;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_level_text: %s\n", what);
  std::abort();
}

// The writer keeps seven significant digits, so a coordinate comes back rounded, never moved by
// more than that (or by a step of the smallest subnormal).
bool CloseEnough(float a, float b) {
  return std::fabs(a - b) <= 1e-6f * std::fmax(std::fabs(a), std::fabs(b)) + 1e-44f;
}

void CheckBoard(const boardlogic::LevelTextResult& r) {
  if (!r.Ok()) {
    if (!r.cells.empty()) Fail("a refused text still has cells");
    if (r.error->resource != "levels/fuzz" || r.error->Message().find("levels/fuzz") == std::string::npos)
      Fail("the refusal does not name the resource");
    return;
  }
  if (r.cells.empty()) Fail("a board without cells was accepted");
  if (r.cells.back().kind != CellKind::Empty) Fail("the last record is not the empty cell");
  int label = 1;
  for (size_t i = 0; i < r.cells.size(); ++i) {
    const BoardCell& c = r.cells[i];
    if (!std::isfinite(c.position.x) || !std::isfinite(c.position.y) || c.position.z != 0)
      Fail("a cell stands off the plane or at a non-finite point");
    if (c.kind == CellKind::Empty && i + 1 != r.cells.size()) Fail("an empty cell before the last record");
    if (c.kind == CellKind::Tile ? c.label != label++ : c.label != 0) Fail("labels do not count the tiles from 1");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  boardlogic::LevelTextResult first = boardlogic::ParseLevelText("levels/fuzz", text);
  CheckBoard(first);
  if (!first.Ok()) return 0;

  boardlogic::LevelTextResult again = boardlogic::ParseLevelText("levels/fuzz", boardlogic::WriteLevelText(first.cells));
  if (!again.Ok()) Fail("the written text of a board does not read back");
  CheckBoard(again);
  if (again.cells.size() != first.cells.size()) Fail("the board read back has another number of cells");
  for (size_t i = 0; i < first.cells.size(); ++i) {
    const BoardCell& a = first.cells[i];
    const BoardCell& b = again.cells[i];
    if (a.kind != b.kind || a.label != b.label) Fail("a cell read back changed kind or label");
    if (!CloseEnough(a.position.x, b.position.x) || !CloseEnough(a.position.y, b.position.y))
      Fail("a cell read back moved");
  }
  return 0;
}
