// Every level 1 to 100 started, built, shuffled and handed over through the scripted runner, its dump checked against the board logic.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "PipedGame.h"
#include "board/logic/HexLattice.h"
#include "board/logic/LevelCatalogue.h"
#include "board/logic/LevelText.h"
#include "board/logic/SlideSolver.h"

namespace fs = std::filesystem;
using boardlogic::BoardCell;
using boardlogic::CellKind;
using nlohmann::json;
using runner_test::PipedGame;
using runner_test::Shown;

namespace {

// Expects an array of at least three numbers: get<float> throws on a value of another type, and
// the const index operator does not check bounds.
Vec3 ReadVec(const json& a) { return Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>()); }

// An absolute limit for each axis, for coordinates that come back through the dump's text.
// Neighbouring cells lie about 0.86 to 1 apart, so two different cells can never pass as the same
// one.
constexpr float kTolerance = 1e-4f;
bool SameXY(const Vec3& a, const Vec3& b) {
  return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance;
}
bool Same(const Vec3& a, const Vec3& b) { return SameXY(a, b) && std::fabs(a.z - b.z) < kTolerance; }
std::string Text(const Vec3& v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

// The board a level must show: the generator's cells, or those of its level text resource.
std::vector<BoardCell> ExpectedBoard(const boardlogic::LevelEntry& entry) {
  // An empty vector stands for "no board" on both paths, so the caller has to rule it out before
  // comparing anything.
  if (!entry.IsFileLevel()) return boardlogic::GeneratedBoard(entry).value_or(std::vector<BoardCell>{});
  std::string name = boardlogic::LevelResourceName(entry.fileLevel);
  // Binary mode hands the parser the bytes as stored, line endings included. A file that cannot be
  // opened reaches it as empty text.
  std::ifstream in(fs::path(TESSARO_SOURCE_DIR) / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  boardlogic::LevelTextResult r = boardlogic::ParseLevelText(name, text.str());
  return r.Ok() ? r.cells : std::vector<BoardCell>{};
}

// Keeps the order of the cells. The checks below pair entry i of a dumped list with entry i of
// this result, so the order matters as much as the content.
std::vector<BoardCell> OfKind(const std::vector<BoardCell>& cells, CellKind kind) {
  std::vector<BoardCell> out;
  for (const BoardCell& c : cells)
    if (c.kind == kind) out.push_back(c);
  return out;
}

// The board just built, before the shuffle: every tile on its home cell.
void CheckBuilt(const json& d, const std::vector<BoardCell>& cells) {
  // A failed ASSERT leaves only this function, so the caller must ask HasFatalFailure before it
  // goes on.
  const std::vector<BoardCell> tiles = OfKind(cells, CellKind::Tile);
  const std::vector<BoardCell> stones = OfKind(cells, CellKind::Stone);
  EXPECT_FALSE(d["isReady"].get<bool>());
  // The three sizes are fatal checks because the loops below index the dumped arrays by the
  // expected counts. The background has one entry for every cell, so its count also covers the
  // stones and the empty cell.
  ASSERT_EQ(d["tiles"].size(), tiles.size());
  ASSERT_EQ(d["fixedTiles"].size(), stones.size());
  ASSERT_EQ(d["bgTiles"].size(), cells.size());
  for (size_t i = 0; i < tiles.size(); ++i) {
    const json& t = d["tiles"][i];
    SCOPED_TRACE("tile " + std::to_string(i));
    EXPECT_EQ(t["label"], boardlogic::CellLabel(tiles[i]));
    EXPECT_EQ(t["tag"], "tile");
    EXPECT_PRED2(Same, ReadVec(t["pos"]), tiles[i].position);
    EXPECT_PRED2(Same, ReadVec(t["initPos"]), tiles[i].position);
    EXPECT_PRED2(Same, ReadVec(t["targetPos"]), tiles[i].position);
  }
  for (size_t i = 0; i < stones.size(); ++i) {
    const json& s = d["fixedTiles"][i];
    SCOPED_TRACE("stone " + std::to_string(i));
    EXPECT_EQ(s["label"], "");
    EXPECT_EQ(s["tag"], "stone");
    EXPECT_PRED2(Same, ReadVec(s["pos"]), stones[i].position);
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    const json& b = d["bgTiles"][i];
    SCOPED_TRACE("background " + std::to_string(i));
    EXPECT_EQ(b["label"], boardlogic::CellLabel(cells[i]));
    // The background layer sits behind the tiles; only x and y are the cell's.
    EXPECT_PRED2(SameXY, ReadVec(b["pos"]), cells[i].position);
  }
  EXPECT_PRED2(Same, ReadVec(d["hiddenField"]), *boardlogic::EmptyCell(cells));
  std::optional<boardlogic::CameraFrame> frame = boardlogic::FrameBoard(cells);
  // Fatal, since the camera checks below dereference the frame.
  ASSERT_TRUE(frame);
  EXPECT_NEAR(d["camera"]["x"].get<float>(), frame->position.x, kTolerance);
  EXPECT_NEAR(d["camera"]["y"].get<float>(), frame->position.y, kTolerance);
  EXPECT_NEAR(d["camera"]["size"].get<float>(), frame->orthographicSize, kTolerance);
}

// The board handed over: the same tiles, scrambled over the free cells, none of them moving.
void CheckHandedOver(const json& d, const std::vector<BoardCell>& cells, const boardlogic::LevelEntry& entry) {
  // Tiles keep their index and home through the shuffle: initPos must still be the cell of tile i,
  // and only targetPos tells where it now belongs.
  const std::vector<BoardCell> tiles = OfKind(cells, CellKind::Tile);
  const std::vector<BoardCell> stones = OfKind(cells, CellKind::Stone);
  const std::vector<Vec3> freeCells = boardlogic::FreePositions(cells);
  // Finds a cell by tolerance, as dumped floats cannot serve as exact keys. Gives -1 when the
  // position is on no free cell, such as a stone's.
  auto freeIndex = [&](const Vec3& p) -> int {
    for (size_t c = 0; c < freeCells.size(); ++c)
      if (Same(freeCells[c], p)) return static_cast<int>(c);
    return -1;
  };
  EXPECT_TRUE(d["isReady"].get<bool>());
  EXPECT_EQ(d["MoveCount"], 0);
  ASSERT_EQ(d["tiles"].size(), tiles.size());
  ASSERT_EQ(d["fixedTiles"].size(), stones.size());
  ASSERT_EQ(d["bgTiles"].size(), cells.size());

  // -2 marks a cell nothing has claimed yet. With two tiles and three free cells, tile 0 moved to
  // the last cell and tile 1 at home turn {-2, -2, -2} into {-2, 1, 0}, and the empty cell then
  // makes it {-1, 1, 0}.
  std::vector<int> at(freeCells.size(), -2);  // the tile on each free cell, -1 for the empty one
  bool solved = true;
  for (size_t i = 0; i < tiles.size(); ++i) {
    const json& t = d["tiles"][i];
    SCOPED_TRACE("tile " + std::to_string(i));
    EXPECT_EQ(t["label"], boardlogic::CellLabel(tiles[i]));
    EXPECT_FALSE(t["isMoving"].get<bool>());
    Vec3 target = ReadVec(t["targetPos"]);
    EXPECT_PRED2(Same, ReadVec(t["initPos"]), tiles[i].position);
    EXPECT_PRED2(Same, ReadVec(t["pos"]), target);
    int c = freeIndex(target);
    // Must stay fatal and come before the cast: -1 turned into size_t would index far outside the
    // vector.
    ASSERT_GE(c, 0) << "target " << Text(target) << " is not a free cell of the board";
    ASSERT_EQ(at[static_cast<size_t>(c)], -2) << "two tiles share the target " << Text(target);
    at[static_cast<size_t>(c)] = static_cast<int>(i);
    // One tile away from home is enough to make the board unsolved.
    if (!Same(target, tiles[i].position)) solved = false;
  }
  // Looked up after all tiles are placed, so an empty cell that overlaps a tile's target shows as
  // a slot already taken.
  int empty = freeIndex(ReadVec(d["hiddenField"]));
  ASSERT_GE(empty, 0) << "the empty cell " << Text(ReadVec(d["hiddenField"])) << " is not a free cell";
  ASSERT_EQ(at[static_cast<size_t>(empty)], -2) << "a tile's target is the empty cell";
  at[static_cast<size_t>(empty)] = -1;
  EXPECT_FALSE(solved) << "the board was handed over solved";

  for (size_t i = 0; i < stones.size(); ++i)
    EXPECT_PRED2(Same, ReadVec(d["fixedTiles"][i]["pos"]), stones[i].position) << "stone " << i << " moved";
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(d["bgTiles"][i]["label"], boardlogic::CellLabel(cells[i]));
    EXPECT_PRED2(SameXY, ReadVec(d["bgTiles"][i]["pos"]), cells[i].position);
  }

  if (entry.levelType == LevelType::MOVES) {
    // The free cells are the tiles' homes in order, then the empty cell's: the solver's order.
    EXPECT_EQ(d["allowedMoves"], entry.allowedMoves);
    // The search gets the level's own move limit, so no value means no solution within that limit,
    // not that the board is unsolvable.
    std::optional<int> moves = boardlogic::ShortestSlideSolution(freeCells, at, entry.allowedMoves);
    EXPECT_TRUE(moves.has_value()) << "the board cannot be solved within " << entry.allowedMoves << " moves";
  }
}

// The names must match the dump's spelling exactly. Without a default case a compiler can warn
// about a new enumerator; a value outside the enum gives "?", which equals none of the names.
std::string TypeName(LevelType t) {
  switch (t) {
    case LevelType::NONE: return "NONE";
    case LevelType::TIME: return "TIME";
    case LevelType::MOVES: return "MOVES";
    case LevelType::TIME_MOVES: return "TIME_MOVES";
  }
  return "?";
}

// Both ends are inclusive.
struct Batch {
  int first;
  int last;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Batch;
// without it a failing parameter prints as raw bytes.
void PrintTo(const Batch& b, std::ostream* os) { *os << "levels " << b.first << " to " << b.last; }

class RunnerLevels : public ::testing::TestWithParam<Batch> {
 protected:
  void SetUp() override {
    // The process id and the first level keep batches apart when several run at once, in one
    // process or in many.
    dir_ = fs::temp_directory_path() /
           ("tessaro-levels-" + std::to_string(getpid()) + "-" + std::to_string(GetParam().first));
    // Process ids are reused, so a folder left by an earlier run could otherwise bring its saved
    // progress into this one.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  // Runs after a fatal failure too. The runner is local to the test body, so it is already
  // destroyed when its folder goes.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(RunnerLevels, EveryLevelBuildsShufflesAndIsHandedOver) {
  const Batch batch = GetParam();
  // One process plays the whole batch, so each level starts from the state the level before it
  // left behind.
  PipedGame runner(dir_ / "data", dir_ / "home", dir_ / "stderr.txt", 7);
  ASSERT_TRUE(runner.Started());
  // The guided tutorial is over and every level is open; then the main scene loads.
  ASSERT_TRUE(runner.Send("pref M_Tutorial_Key 1"));
  ASSERT_TRUE(runner.Send("pref unlockedLevel 101"));
  ASSERT_TRUE(runner.Send("wait 2.5"));
  std::optional<json> menu = runner.Dump();
  ASSERT_TRUE(menu) << runner.ErrTail();

  for (int level = batch.first; level <= batch.last; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const boardlogic::LevelEntry* entry = boardlogic::EntryForLevel(level, boardlogic::kDefaultRandomLevels);
    ASSERT_NE(entry, nullptr);
    const std::vector<BoardCell> cells = ExpectedBoard(*entry);
    ASSERT_FALSE(cells.empty()) << "no expected board for entry " << entry->entry;

    ASSERT_TRUE(runner.Send("call GameController.BtnStartLevel " + std::to_string(level) + " 0"));
    // No value means the runner stopped; running out of frames still returns the last dump. That
    // is why the condition is tested again below, with a message of its own.
    std::optional<json> built =
        runner.FramesUntil(5, 600, [](const json& d) { return Shown(d, "touchOverlay"); });
    ASSERT_TRUE(built) << "the runner stopped: " << runner.ErrTail();
    ASSERT_TRUE(Shown(*built, "touchOverlay")) << "not built after 600 frames";
    EXPECT_EQ((*built)["lastLevel"], level);
    EXPECT_EQ((*built)["levelType"], TypeName(entry->levelType));
    EXPECT_EQ((*built)["levelCost"], entry->levelCost);
    // The reward is worked out from the count of all cells, stones and the empty one included, not
    // from the tiles alone.
    EXPECT_EQ((*built)["rewardCoins"], boardlogic::RewardFor(*entry, static_cast<int>(cells.size())));
    CheckBuilt(*built, cells);
    // Without this a board already found wrong would still be shuffled and checked, burying the
    // first failure under later ones.
    if (HasFatalFailure()) return;

    // A tap on the overlay starts the shuffle, as a finger would.
    ASSERT_TRUE(runner.Send("press InitializeLevel.Shuffle"));
    std::optional<json> ready = runner.FramesUntil(10, 20000, [](const json& d) { return d["isReady"].get<bool>(); });
    ASSERT_TRUE(ready) << "the runner stopped: " << runner.ErrTail();
    ASSERT_TRUE((*ready)["isReady"].get<bool>()) << "not handed over after 20000 frames";
    EXPECT_FALSE(Shown(*ready, "touchOverlay"));
    CheckHandedOver(*ready, cells, *entry);
    if (HasFatalFailure()) return;
  }
  // Reached only when no level failed fatally; the runner must then also exit with status 0.
  EXPECT_EQ(runner.Finish(), 0) << runner.ErrTail();
}

std::vector<Batch> Batches() {
  std::vector<Batch> out;
  // Gives 1 to 10, 11 to 20 and so on. The end is not cut to the highest level, so that has to be
  // a multiple of ten.
  for (int first = 1; first <= boardlogic::kDefaultMaxLevel; first += 10) out.push_back({first, first + 9});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, RunnerLevels, ::testing::ValuesIn(Batches()),
                         [](const ::testing::TestParamInfo<Batch>& info) {
                           // Parameter names must be unique and hold only letters, digits and
                           // underscores, hence "Levels11to20" without spaces or dashes.
                           return "Levels" + std::to_string(info.param.first) + "to" + std::to_string(info.param.last);
                         });

}  // namespace
