// Picks a day's shape and walks its empty cell from solved with a generator of our own, so that the
// draw never depends on a library's distributions.
#include "board/logic/DailyBoardPlan.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "board/logic/BoardLayout.h"
#include "board/logic/LevelCatalogue.h"

namespace boardlogic {

int64_t DayNumber(const CivilDate& date) {
  // Days from civil, counted from 1 March so that the leap day ends the year.
  const int64_t y = static_cast<int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t m = date.month;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate DateOfDay(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

std::string DateText(const CivilDate& date) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
  return buf;
}

int DateKey(const CivilDate& date) { return date.year * 10000 + date.month * 100 + date.day; }

std::optional<CivilDate> DateFromKey(int key) {
  if (key <= 0) return std::nullopt;
  const CivilDate d{key / 10000, key / 100 % 100, key % 100};
  if (d.year < 1970 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
  // A day past its month's end comes back as another date.
  if (DateOfDay(DayNumber(d)) != d) return std::nullopt;
  return d;
}

namespace {

// splitmix64: small, fast, and the same bits everywhere.
class DayRandom {
 public:
  explicit DayRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to n - 1; the bias of a modulo of 64 bits is far below anything a player could see.
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

struct Shape {
  int generator = 0, totalTiles = 0, factor = 0;
  std::optional<int> entry;
  std::vector<int> stones;
};

int FreeCells(const std::vector<BoardCell>& cells) {
  return static_cast<int>(cells.size()) - CountCells(cells, CellKind::Stone);
}

// Every free cell reaches every other through free cells: a stone wall would leave tiles that
// can never move.
bool Connected(const std::vector<Vec3>& free) {
  if (free.empty()) return false;
  std::vector<bool> seen(free.size(), false);
  std::vector<size_t> todo{0};
  seen[0] = true;
  size_t count = 1;
  while (!todo.empty()) {
    const size_t c = todo.back();
    todo.pop_back();
    for (size_t o = 0; o < free.size(); ++o)
      if (!seen[o] && IsNeighbour(free[c], free[o])) {
        seen[o] = true;
        ++count;
        todo.push_back(o);
      }
  }
  return count == free.size();
}

bool Fits(const std::vector<BoardCell>& cells) {
  const int free = FreeCells(cells);
  return free >= kDailyMinFreeCells && free <= kDailyMaxFreeCells && Connected(FreePositions(cells));
}

// The campaign's generated shapes that a day may borrow, in entry order.
const std::vector<Shape>& CatalogueShapes() {
  static const std::vector<Shape> shapes = [] {
    std::vector<Shape> out;
    for (const LevelEntry& e : CatalogueEntries()) {
      if (e.IsFileLevel()) continue;
      auto cells = GeneratedBoard(e);
      if (cells && Fits(*cells)) out.push_back({e.generator, e.totalTiles, e.factor, e.entry, e.stones});
    }
    return out;
  }();
  return shapes;
}

// A shape of the day's own: either layout, a few stones anywhere but the empty cell's place.
Shape OwnShape(DayRandom& rng) {
  for (;;) {
    Shape s;
    s.generator = rng.Below(2) == 0 ? kHexagonLayout : kBoxLayout;
    s.factor = 3 + rng.Below(2);
    const int stoneCount = rng.Below(3);
    s.totalTiles = kDailyMinFreeCells + stoneCount + rng.Below(kDailyMaxFreeCells - kDailyMinFreeCells + 1);
    while (static_cast<int>(s.stones.size()) < stoneCount) {
      const int at = rng.Below(s.totalTiles - 1);
      if (std::find(s.stones.begin(), s.stones.end(), at) == s.stones.end()) s.stones.push_back(at);
    }
    std::sort(s.stones.begin(), s.stones.end());
    auto cells = LayoutGeneratedBoard(s.generator, s.totalTiles, s.factor, s.stones);
    if (cells && Fits(*cells)) return s;
  }
}

// The empty cell wanders from solved, never straight back, until the board looks well mixed.
std::vector<int> Walk(const std::vector<Vec3>& free, DayRandom& rng) {
  const int n = static_cast<int>(free.size());
  std::vector<std::vector<int>> next(free.size());
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      if (a != b && IsNeighbour(free[static_cast<size_t>(a)], free[static_cast<size_t>(b)]))
        next[static_cast<size_t>(a)].push_back(b);
  std::vector<int> at(free.size());
  std::iota(at.begin(), at.end(), 0);
  at.back() = -1;
  int empty = n - 1, previous = -1;
  const int tiles = n - 1;
  for (int step = 0;; ++step) {
    const auto& options = next[static_cast<size_t>(empty)];
    std::vector<int> choice;
    for (int o : options)
      if (o != previous || options.size() == 1) choice.push_back(o);
    const int to = choice[static_cast<size_t>(rng.Below(static_cast<int>(choice.size())))];
    std::swap(at[static_cast<size_t>(empty)], at[static_cast<size_t>(to)]);
    previous = empty;
    empty = to;
    if (step + 1 < 12 * n) continue;
    int home = 0;
    for (int c = 0; c < n; ++c)
      if (at[static_cast<size_t>(c)] == c) ++home;
    if (!ShufflePassTooTidy(home, tiles)) return at;
  }
}

}  // namespace

DailyPlan DailyBoardPlan(const CivilDate& date) {
  DayRandom rng(0x7E55A40DA11ull ^ (static_cast<uint64_t>(static_cast<uint32_t>(DateKey(date))) * 0x100000001B3ull));
  const auto& borrowed = CatalogueShapes();
  // One day in three borrows a campaign shape, when there are any to borrow.
  Shape shape = !borrowed.empty() && rng.Below(3) == 0
                    ? borrowed[static_cast<size_t>(rng.Below(static_cast<int>(borrowed.size())))]
                    : OwnShape(rng);
  DailyPlan plan;
  plan.date = date;
  plan.generator = shape.generator;
  plan.totalTiles = shape.totalTiles;
  plan.factor = shape.factor;
  plan.stones = shape.stones;
  plan.catalogueEntry = shape.entry;
  plan.cells = *LayoutGeneratedBoard(shape.generator, shape.totalTiles, shape.factor, shape.stones);
  plan.at = Walk(FreePositions(plan.cells), rng);
  return plan;
}

}  // namespace boardlogic
