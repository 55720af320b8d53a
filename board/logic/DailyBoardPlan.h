// The board of a calendar day: its shape and its arrangement, a pure function of the date alone.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/logic/HexLattice.h"

namespace boardlogic {

struct CivilDate {
  int year = 2017;
  int month = 1;
  int day = 1;
  auto operator<=>(const CivilDate&) const = default;
};

// Days since 1970-01-01 in the proleptic Gregorian calendar, and back.
int64_t DayNumber(const CivilDate& date);
CivilDate DateOfDay(int64_t dayNumber);
// "2027-01-02".
std::string DateText(const CivilDate& date);
// A date as one whole number, 20270102, the way the store keeps it; and back (nullopt for a
// number that is no calendar day).
int DateKey(const CivilDate& date);
std::optional<CivilDate> DateFromKey(int key);

// The most free cells (tiles and the empty cell, stones left out) a daily board may have: every
// board up to it must get a proven par before its first slide.
inline constexpr int kDailyFreeCellCeiling = 16;
// The most the boards offered have: the exact search proves the par of every board up to the
// ceiling within the game's budget (BoardSolver.h), so every size up to it is offered.
inline constexpr int kDailyMaxFreeCells = kDailyFreeCellCeiling;
static_assert(kDailyMaxFreeCells <= kDailyFreeCellCeiling);
// Fewer than this is no puzzle worth a day.
inline constexpr int kDailyMinFreeCells = 7;

struct DailyPlan {
  CivilDate date;
  // The shape as the generators take it.
  int generator = 0;
  int totalTiles = 0;
  int factor = 0;
  std::vector<int> stones;
  std::optional<int> catalogueEntry;  // the campaign entry whose shape it borrows, if it borrows one
  std::vector<BoardCell> cells;  // in build order, as the generator lays them
  // The arrangement in the solvers' terms (SlideSolver.h): at[c] is the tile on free cell c, -1
  // for the empty cell; free cells are the tiles' homes by number, then the empty cell's.
  std::vector<int> at;
};

// Seeded by the date alone: the same board on every machine, build and run, whatever else the
// random source of the game has done. Reached from solved by slides, so it is always solvable.
DailyPlan DailyBoardPlan(const CivilDate& date);

}  // namespace boardlogic
