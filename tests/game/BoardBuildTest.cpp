// Board builds: generated layouts cell by cell, labels, lists, camera, waits, failures, file boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "BoardFixture.h"
#include "platform/StoreTestSupport.h"

namespace {

// Builds boards on a scene fixture and compares the outcome with hand-worked values. Boards come
// by two routes: the generated layouts, where generator 0 is the hexagon and 1 the box, and level
// text files passed to InitializeFileTiles. Both place cells over several frames, filling the
// controller's lists of background cells, tiles and stones, and end by showing the overlay that
// waits for the shuffle. The empty cell's position is kept in the static
// InitializeLevel::hiddenField, which is shared between scenes, so tests that expect it untouched
// first set it to a marker value.
struct CellExp {
  char kind;  // 'T' tile, 'S' stone, 'E' empty
  float x;
  int row;
  const char* label;
};

// One generated board and what it must become. An empty cells list means that just the cell count,
// the camera and the overlay are checked.
struct Example {
  const char* name;
  int total, factor, generator;
  std::vector<int> stones;
  std::vector<CellExp> cells;
  float camX, camY, size;
};

// Rows go downwards in steps of 0.86, so row 3 lies at y = -2.58.
float RowY(int row) { return -0.86f * static_cast<float>(row); }

const std::vector<Example>& WorkedExamples() {
  static const std::vector<Example> ex = {
      {"hexagon13_factor1", 13, 1, 0, {},
       {{'T', -0.5f, 0, "1"}, {'T', -1, 1, "2"}, {'T', 0, 1, "3"}, {'T', -1.5f, 2, "4"}, {'T', -0.5f, 2, "5"},
        {'T', 0.5f, 2, "6"}, {'T', -2, 3, "7"}, {'T', -1, 3, "8"}, {'T', 0, 3, "9"}, {'T', 1, 3, "10"},
        {'T', -2.5f, 4, "11"}, {'T', -1.5f, 4, "12"}, {'E', -0.5f, 4, ""}},
       -0.75f, -1.72f, 5},
      {"hexagon12_factor3_stones4_9", 12, 3, 0, {4, 9},
       {{'T', -0.5f, 0, "1"}, {'T', -1, 1, "2"}, {'T', 0, 1, "3"}, {'T', -1.5f, 2, "4"}, {'S', -0.5f, 2, ""},
        {'T', 0.5f, 2, "5"}, {'T', -1, 3, "6"}, {'T', 0, 3, "7"}, {'T', -0.5f, 4, "8"}, {'S', -1, 5, ""},
        {'T', 0, 5, "9"}, {'E', -1.5f, 6, ""}},
       -0.5f, -2.58f, 5},
      {"box16_factor4_stones1_14", 16, 4, 1, {1, 14},
       {{'T', 0.5f, 0, "1"}, {'S', 1.5f, 0, ""}, {'T', 2.5f, 0, "2"}, {'T', 3.5f, 0, "3"}, {'T', 1, 1, "4"},
        {'T', 2, 1, "5"}, {'T', 3, 1, "6"}, {'T', 4, 1, "7"}, {'T', 0.5f, 2, "8"}, {'T', 1.5f, 2, "9"},
        {'T', 2.5f, 2, "10"}, {'T', 3.5f, 2, "11"}, {'T', 1, 3, "12"}, {'T', 2, 3, "13"}, {'S', 3, 3, ""},
        {'E', 4, 3, ""}},
       2.25f, -1.29f, 5},
      // The box layout's row test skips cell 0: a factor of 1 gives a first row of two cells.
      {"box4_factor1", 4, 1, 1, {},
       {{'T', 0.5f, 0, "1"}, {'T', 1.5f, 0, "2"}, {'T', 1.0f, 1, "3"}, {'E', 0.5f, 2, ""}},
       1.0f, -0.86f, 5},
      // A triangle seven cells wide: the width sets the camera size (6 * 1.2).
      {"hexagon28_factor1_wide", 28, 1, 0, {}, {}, -0.5f, -2.58f, 7.2f},
      // Blocked indices out of range act not at all, repeats once, and the last cell is always empty.
      {"hexagon6_odd_blocked", 6, 3, 0, {-1, 99, 2, 2, 5},
       {{'T', -0.5f, 0, "1"}, {'T', -1, 1, "2"}, {'S', 0, 1, ""}, {'T', -1.5f, 2, "3"}, {'T', -0.5f, 2, "4"},
        {'E', 0.5f, 2, ""}},
       -0.5f, -0.86f, 5},
  };
  return ex;
}

class WorkedExampleTest : public ::testing::TestWithParam<Example> {};

TEST_P(WorkedExampleTest, CellsLabelsListsAndCamera) {
  const Example& ex = GetParam();
  BoardScene s;
  s.BuildGenerated(ex.total, ex.factor, ex.stones, ex.generator);
  auto& gc = *s.gc;
  ASSERT_EQ(gc.bgTiles.size(), static_cast<size_t>(ex.total));
  EXPECT_NEAR(s.engine->camera.position.x, ex.camX, 1e-5);
  EXPECT_NEAR(s.engine->camera.position.y, ex.camY, 1e-5);
  EXPECT_FLOAT_EQ(s.engine->camera.position.z, -10);
  EXPECT_NEAR(s.engine->camera.orthographicSize, ex.size, 1e-5);
  EXPECT_TRUE(s.overlay->ActiveSelf());
  if (ex.cells.empty()) return;

  // Background cells cover the whole board in order, while tiles and stones sit in lists of their
  // own. These two counters walk those lists in step with i, which also proves that each list
  // keeps the cell order.
  size_t tile = 0, stone = 0;
  for (size_t i = 0; i < ex.cells.size(); ++i) {
    const CellExp& c = ex.cells[i];
    SCOPED_TRACE("cell " + std::to_string(i));
    const ObjRef& bg = gc.bgTiles[i];
    EXPECT_NEAR(bg->Position().x, c.x, 1e-5);
    EXPECT_NEAR(bg->Position().y, RowY(c.row), 1e-5);
    EXPECT_FLOAT_EQ(bg->Position().z, 2);  // the background layer stands behind the tiles
    EXPECT_EQ(BoardScene::Label(bg), c.label);
    if (c.kind == 'T') {
      ASSERT_LT(tile, gc.tiles.size());
      const ObjRef& t = gc.tiles[tile++];
      EXPECT_EQ(t->tag, "tile");
      EXPECT_EQ(t->Position(), Vec3(bg->Position().x, bg->Position().y, 0));
      EXPECT_EQ(BoardScene::Label(t), c.label);
      EXPECT_EQ(BoardScene::Script(t)->initPos, t->Position());
    } else if (c.kind == 'S') {
      ASSERT_LT(stone, gc.fixedTiles.size());
      const ObjRef& t = gc.fixedTiles[stone++];
      EXPECT_EQ(t->tag, "stone");
      EXPECT_EQ(BoardScene::Label(t), "");
      EXPECT_EQ(t->Child(0)->sprite->sprite, s.init->StoneSprite);
      // A stone's home is off the board, so it is never in place.
      EXPECT_FALSE(BoardScene::Script(t)->IsInPlace());
    } else {
      // The empty cell has a background but no tile. Its stored position lies on the tiles' layer,
      // z = 0, and not on the background's z = 2.
      EXPECT_EQ(InitializeLevel::hiddenField, Vec3(bg->Position().x, bg->Position().y, 0));
    }
  }
  EXPECT_EQ(tile, gc.tiles.size());
  EXPECT_EQ(stone, gc.fixedTiles.size());
  // The guided tutorial's lists are filled by the hexagon layout only.
  size_t hexTiles = ex.generator == 0 ? tile + stone : 0;
  // The empty cell's background is counted here and those of stones are not. With 12 cells and
  // stones at 4 and 9 there are 9 tiles, so this list holds 10 while hexTiles holds 11.
  size_t bgTiles = ex.generator == 0 ? tile + 1 : 0;
  EXPECT_EQ(s.tutorialM->hexTiles.size(), hexTiles);
  EXPECT_EQ(s.tutorialM->BgTiles.size(), bgTiles);
}

// The name becomes part of the test's name, so GoogleTest needs it unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Boards, WorkedExampleTest, ::testing::ValuesIn(WorkedExamples()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardBuildTest, OneCellPerFrameThenTheEmptyCellAtOnceAndTheFinalWait) {
  struct Case {
    int generator, total, factor, idleFrame;
  };
  // 0.01 s before each cell (one frame at 60 Hz); the empty cell joins the last tile's step.
  // Then the hexagon layout waits 0.2 s (12 frames), the box layout one frame.
  for (Case c : {Case{0, 13, 1, 24}, Case{1, 16, 4, 16}}) {
    SCOPED_TRACE(c.generator);
    BoardScene s;
    s.init->totalTiles = c.total;
    s.init->factor = c.factor;
    s.gc->LoadLevel({}, c.generator);
    // LoadLevel itself places nothing, as even the first cell waits for its 0.01 s.
    EXPECT_EQ(s.gc->bgTiles.size(), 0u);
    // For 13 cells, frames 1 to 11 bring one cell each, and frame 12 brings the last tile together
    // with the empty cell.
    for (int f = 1; f <= c.total - 2; ++f) {
      s.Frames(1);
      ASSERT_EQ(s.gc->bgTiles.size(), static_cast<size_t>(f));
      EXPECT_FALSE(s.overlay->ActiveSelf());
    }
    s.Frames(1);
    EXPECT_EQ(s.gc->bgTiles.size(), static_cast<size_t>(c.total));
    EXPECT_TRUE(s.overlay->ActiveSelf());
    // Placing ends with the last cell, while Busy lasts through the final wait as well.
    EXPECT_FALSE(s.init->Placing());
    // Counting goes on from the frame that finished the board: 12 + 12 = 24 for the hexagon, 15 +
    // 1 = 16 for the box. The cap of 200 makes a build that never goes idle fail instead of
    // hanging the test.
    int frame = c.total - 1;
    while (s.init->Busy() && frame < 200) {
      s.Frames(1);
      ++frame;
    }
    EXPECT_EQ(frame, c.idleFrame);
  }
}

// The camera takes the middle of the cells placed so far: between (-0.5, 0) and (-1, -0.86) that
// is (-0.75, -0.43). A width of 0.5 is far below what would raise the size above 5.
TEST(BoardBuildTest, CameraFramesTheBoardAfterEveryCell) {
  BoardScene s;
  s.init->totalTiles = 6;
  s.init->factor = 1;
  s.gc->LoadLevel({}, 0);
  s.Frames(1);  // one cell at (-0.5, 0)
  EXPECT_EQ(s.engine->camera.position, Vec3(-0.5f, 0, -10));
  s.Frames(1);  // (-1, -0.86) joins
  EXPECT_NEAR(s.engine->camera.position.x, -0.75f, 1e-6);
  EXPECT_NEAR(s.engine->camera.position.y, -0.43f, 1e-6);
  EXPECT_FLOAT_EQ(s.engine->camera.orthographicSize, 5);
}

TEST(BoardBuildTest, FailureCasesBuildNothingOrOnlyWhatTheyShould) {
  struct Case {
    const char* name;
    int total, factor, generator;
    size_t cells;
    bool overlay;
  };
  // A count of zero or less is an empty board that still runs to its end and shows the overlay. An
  // unknown generator or a box with factor 0 is refused: the overlay stays hidden and something is
  // logged.
  const Case cases[] = {
      {"no cells", 0, 1, 0, 0, true},        // steps after the loop still run
      {"negative count", -3, 1, 1, 0, true},
      {"one cell is the empty cell", 1, 1, 0, 1, true},
      {"unknown generator", 5, 1, 2, 0, false},
      {"box without a factor", 5, 0, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardScene s;
    // Markers that no build here would produce, so the checks below can tell an untouched value
    // from one that was set again.
    InitializeLevel::hiddenField = {7, 7, 0};
    s.engine->camera.position = {3, 3, -10};
    LogCapture log;
    s.BuildGenerated(c.total, c.factor, {}, c.generator);
    EXPECT_EQ(s.gc->bgTiles.size(), c.cells);
    EXPECT_TRUE(s.gc->tiles.empty());
    EXPECT_EQ(s.overlay->ActiveSelf(), c.overlay);
    if (c.cells == 0) {
      EXPECT_EQ(InitializeLevel::hiddenField, Vec3(7, 7, 0));
      EXPECT_EQ(s.engine->camera.position, Vec3(3, 3, -10));
    } else {
      // A single cell is the hexagon's first one, at (-0.5, 0), and becomes the empty cell, which
      // is why no tile exists.
      EXPECT_EQ(InitializeLevel::hiddenField, Vec3(-0.5f, 0, 0));
    }
    if (!c.overlay) {
      EXPECT_FALSE(log.lines.empty());
    }
  }
}

// The second LoadLevel comes when five of 13 cells stand. It has to end the first build and also
// clear its cells, or the child counts below would come out higher than one board's.
TEST(BoardBuildTest, ANewBoardStopsTheBuildStillRunning) {
  BoardScene s;
  s.init->totalTiles = 13;
  s.init->factor = 1;
  s.gc->LoadLevel({}, 0);
  s.Frames(5);
  s.init->totalTiles = 16;
  s.init->factor = 4;
  s.gc->LoadLevel({1, 14}, 1);
  ASSERT_TRUE(s.UntilIdle());
  s.Frames(1);
  EXPECT_EQ(s.gc->bgTiles.size(), 16u);
  EXPECT_EQ(s.init->bgTilesContainer->ChildCount(), 16);
  // The 16 cells less the empty one: 13 tiles and 2 stones share this container.
  EXPECT_EQ(s.init->tilesContainer->ChildCount(), 15);
  EXPECT_EQ(InitializeLevel::hiddenField, Vec3(4, s.gc->bgTiles.back()->Position().y, 0));
}

TEST(BoardBuildTest, HideAndShowTilesAndTheBulbPointers) {
  BoardScene::Options o;
  o.bulbUsed = false;
  BoardScene s(o);
  for (SceneObject* b : s.bulbs) EXPECT_FALSE(b->ActiveSelf());  // hidden on creation
  s.BuildGenerated(6, 1, {}, 0);
  s.ShuffleAndSettle();
  for (SceneObject* b : s.bulbs) EXPECT_TRUE(b->ActiveSelf());
  EXPECT_TRUE(s.gc->BulbInfoTutorial);
  // Hiding the tiles is what counts as using the bulb: it removes the pointers, clears the flag
  // and stores the preference that keeps them away later.
  s.init->HideTiles();
  EXPECT_FALSE(s.init->tilesContainer->ActiveSelf());
  for (SceneObject* b : s.bulbs) EXPECT_FALSE(b->ActiveSelf());
  EXPECT_FALSE(s.gc->BulbInfoTutorial);
  EXPECT_EQ(s.engine->Prefs().GetInt("bulbtutorial_Key", 0), 1);
  s.init->ShowTiles();
  EXPECT_TRUE(s.init->tilesContainer->ActiveSelf());
  // Once used, the pointers stay away at later shuffles.
  s.BuildGenerated(6, 1, {}, 0);
  s.ShuffleAndSettle();
  for (SceneObject* b : s.bulbs) EXPECT_FALSE(b->ActiveSelf());
  EXPECT_FALSE(s.gc->BulbInfoTutorial);
}

// Before the bulb has been tried, a line tells what taps wait for, and a tap on a tile pulses the
// bulb instead of doing nothing at all.
TEST(BoardBuildTest, ATapBeforeTheBulbWasTriedPulsesTheBulbAndTheLineSaysWhy) {
  BoardScene::Options o;
  o.bulbUsed = false;
  BoardScene s(o);
  ASSERT_NE(s.init->bulbButton, nullptr);
  SceneObject* line = nullptr;
  // Not every pointer need carry text, so the line is found by its first child having some.
  for (SceneObject* b : s.bulbs)
    if (b->ChildCount() > 0 && b->Child(0)->text) line = b;
  ASSERT_NE(line, nullptr) << "no line among the bulb pointers";
  EXPECT_EQ(line->Child(0)->text->text, "Tap the bulb to see where every tile belongs");
  s.BuildGenerated(6, 1, {}, 0);
  s.ShuffleAndSettle();
  ASSERT_TRUE(s.gc->isReady);
  EXPECT_TRUE(line->ActiveInHierarchy());
  // Looks for a tile that could slide. Lattice neighbours are about 1 apart, as (0.5, 0.86) has
  // length 0.995, and the next nearest cells are 1.72 away, so a limit of 1.1 accepts neighbours
  // alone.
  TileScript* next = nullptr;
  for (const ObjRef& t : s.gc->tiles)
    if (TileScript* ts = BoardScene::Script(t);
        ts && t->tag == "tile" && Vec3::Distance(ts->targetPos, InitializeLevel::hiddenField) < 1.1f)
      next = ts;
  ASSERT_NE(next, nullptr);
  const Vec3 before = next->targetPos;
  // The bulb grows and shrinks back within the frames watched, so the largest scale seen is kept
  // instead of the last one.
  float grown = 1;
  for (int tap = 0; tap < 3; ++tap) {
    s.Tap(next);
    for (int f = 0; f < 12; ++f) {
      s.Frames(1);
      grown = std::max(grown, s.init->bulbButton->localScale.x);
    }
  }
  EXPECT_GT(grown, 1.15f) << "the bulb did not pulse";
  EXPECT_EQ(line->Child(0)->text->text, "Tap the bulb first") << "a held tap must say what to do";
  EXPECT_EQ(s.gc->MoveCount, 0);
  EXPECT_EQ(next->targetPos, before);
  // The taps came only 12 frames apart. A pulse that took an already grown scale as its starting
  // point would leave the bulb larger than 1 after this rest.
  s.Frames(60);
  EXPECT_EQ(s.init->bulbButton->localScale, Vec3(1, 1, 1)) << "pulses in a row left it grown";
  // One round of hiding and showing counts as having tried the bulb, so the same tap that was held
  // before now makes a move.
  s.init->HideTiles();
  EXPECT_FALSE(line->ActiveSelf());
  s.init->ShowTiles();
  s.Tap(next);
  s.Frames(12);
  EXPECT_EQ(s.init->bulbButton->localScale, Vec3(1, 1, 1)) << "a tap in play pulses nothing";
  EXPECT_EQ(s.gc->MoveCount, 1);
}

// ---- boards read from level text resources ----

class FileBoardTest : public ::testing::Test {
 protected:
  // The folder has to exist before Write runs, because opening an ofstream does not create
  // directories and would fail silently.
  void SetUp() override { std::filesystem::create_directories(root_ / "levels"); }
  void Write(int n, const std::string& text) { std::ofstream(root_ / "levels" / std::to_string(n)) << text; }
  // Points the scene's resource lookup at the temporary folder, where level n is the file levels/n
  // without an extension.
  BoardScene::Options Opts() const {
    BoardScene::Options o;
    o.resourceRoots = {root_.string()};
    return o;
  }
  // Must stay declared before root_, whose initialiser reads it; members are initialised in the
  // order of their declaration.
  TempDir folder_;
  std::filesystem::path root_ = folder_.Path();
};

TEST_F(FileBoardTest, RecordsBuildTilesStonesAndTheEmptyCell) {
  struct Case {
    const char* name;
    std::string text;
    // One entry per record, so the length is also the expected cell count. Stones and the empty
    // cell have an empty label.
    std::vector<std::string> bgLabels;
    size_t tiles, stones;
  };
  const std::vector<Case> cases = {
      {"one record is the empty cell", "t,1,2", {""}, 0, 0},
      {"the example", "t,-0.5,0:s,-1,-0.86:t,0,-0.86", {"1", "", ""}, 1, 1},
      {"tile stone tile tile empty", "t,0,0:s,1,0:t,2,0:t,3,0:t,4,0", {"1", "", "2", "3", ""}, 3, 1},
      {"only exactly s is a stone", "t,0,0: s,1,0:S,2,0:x,3,0", {"1", "2", "3", ""}, 3, 0},
      {"an empty kind is a tile, extra fields ignored", ",0,0,9,9:t,1,0", {"1", ""}, 1, 0},
      {"the last record is empty even as s", "t,0,0:s,1,0", {"1", ""}, 1, 0},
  };
  int n = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes a level number of its own, from 901 on, so no case can read another's file.
    Write(++n, c.text);
    BoardScene s(Opts());
    s.init->InitializeFileTiles(n);
    // The file's cell count is the board's size from the first step on.
    EXPECT_EQ(s.init->totalTiles, static_cast<int>(c.bgLabels.size()));
    ASSERT_TRUE(s.UntilIdle());
    ASSERT_EQ(s.gc->bgTiles.size(), c.bgLabels.size());
    for (size_t i = 0; i < c.bgLabels.size(); ++i) EXPECT_EQ(BoardScene::Label(s.gc->bgTiles[i]), c.bgLabels[i]);
    EXPECT_EQ(s.gc->tiles.size(), c.tiles);
    EXPECT_EQ(s.gc->fixedTiles.size(), c.stones);
    for (const ObjRef& st : s.gc->fixedTiles) {
      EXPECT_EQ(st->tag, "stone");
      EXPECT_EQ(BoardScene::Label(st), "");
    }
    // Stones use up no number: in tile, stone, tile, tile, empty the tiles are labelled 1, 2 and 3
    // without a gap.
    for (size_t i = 0; i < s.gc->tiles.size(); ++i) EXPECT_EQ(BoardScene::Label(s.gc->tiles[i]), std::to_string(i + 1));
    const Vec3 last = s.gc->bgTiles.back()->Position();
    EXPECT_EQ(InitializeLevel::hiddenField, Vec3(last.x, last.y, 0));
    EXPECT_TRUE(s.overlay->ActiveSelf());
    // A finished build is not yet playable; the board becomes ready through the shuffle.
    EXPECT_FALSE(s.gc->isReady);
  }
}

TEST_F(FileBoardTest, OneRecordAtOnceThenOneEveryTwoHundredthsWithoutAFinalWait) {
  Write(910, "t,0,0:t,1,0:t,2,0:t,3,0");
  BoardScene s(Opts());
  s.init->InitializeFileTiles(910);
  EXPECT_EQ(s.gc->bgTiles.size(), 1u);  // the first step runs at once
  const size_t expected[] = {1, 2, 2, 3, 3, 4};  // 0.02 s is two frames at 60 Hz
  for (size_t want : expected) {
    s.Frames(1);
    EXPECT_EQ(s.gc->bgTiles.size(), want);
  }
  // The build is idle in the same frame that placed the fourth cell, unlike the hexagon layout,
  // which waits 12 frames more.
  EXPECT_FALSE(s.init->Busy());
  EXPECT_TRUE(s.overlay->ActiveSelf());
  EXPECT_EQ(s.engine->camera.position, Vec3(1.5f, 0, -10));
}

TEST_F(FileBoardTest, ABadResourceIsRefusedBeforeAnythingIsBuilt) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    // Records are counted from 1, so a fault in the third one must be logged as record 3. The text
    // 1e is refused as an incomplete number and not read as 1.
    const char* logged;  // a part of the log line
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "not found"},
      {"empty", std::string(""), "no records"},
      {"two fields", std::string("t,0,0:t,1:t,2,0"), "record 2"},
      {"x not a number", std::string("t,zero,0:t,1,0"), "record 1"},
      {"y not a number", std::string("t,0,0:t,1,0:t,2,1e"), "record 3"},
  };
  int n = 920;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    if (c.text) Write(n, *c.text);
    BoardScene s(Opts());
    // Markers again: a refused file must leave both the old board size and the old empty cell as
    // they were.
    s.init->totalTiles = 9;
    InitializeLevel::hiddenField = {5, 5, 0};
    LogCapture log;
    s.init->InitializeFileTiles(n);
    // Gives a build that wrongly started time to show itself, since file boards add a cell every
    // two frames.
    s.Frames(10);
    EXPECT_TRUE(s.init->BoardRefused());
    EXPECT_TRUE(s.gc->bgTiles.empty());
    EXPECT_EQ(s.init->tilesContainer->ChildCount(), 0);
    EXPECT_EQ(s.init->bgTilesContainer->ChildCount(), 0);
    EXPECT_FALSE(s.overlay->ActiveSelf());
    EXPECT_FALSE(s.gc->isReady);
    EXPECT_EQ(s.init->totalTiles, 9);
    EXPECT_EQ(InitializeLevel::hiddenField, Vec3(5, 5, 0));
    EXPECT_TRUE(log.Contains("levels/" + std::to_string(n)));
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(s.message->Parent()->ActiveSelf());
    EXPECT_FALSE(s.message->text->text.empty());
    // A shuffle asked for anyway is refused too: the level stays closed.
    s.ShuffleAndSettle();
    EXPECT_FALSE(s.init->Busy());
    EXPECT_FALSE(s.gc->isReady);
  }
}

}  // namespace
