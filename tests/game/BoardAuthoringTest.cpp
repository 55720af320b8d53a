// Authoring components: the level file writer reads back as the board it was made from; the grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/behaviours/CreateLevel.h"
#include "board/behaviours/LevelSetting.h"
#include "board/logic/LevelText.h"
#include "platform/Engine.h"
#include "platform/StoreTestSupport.h"

namespace {

// Registers a build function as scene 0, loads it, and then checks what two authoring behaviours
// left behind. The behaviour pointers are filled inside the build function, so they stay null
// until LoadScene has run. For the writer the result is a file, compared character by character
// and then parsed again; for the grid it is an array of named objects.
TEST(AuthoringTest, CreateLevelWritesItsChildrenInTheLevelFormatReplacingAnOldFile) {
  TempDir folder;
  const std::filesystem::path dir = folder.Path();
  Engine engine;
  CreateLevel* writer = nullptr;
  engine.RegisterScene(0, [&](Engine& e) {
    SceneObject* board = e.Create("Board");
    struct Cell {
      const char* tag;
      Vec3 p;
    };
    // One cell for each form the text must take: a tile gives t, a stone gives s, and an untagged
    // cell gives an empty kind. The y of 1e-7 pins the exponent form, 1E-07.
    for (Cell c : {Cell{"tile", {-0.5f, 0}}, Cell{"stone", {-1, -0.86f}}, Cell{"Untagged", {0.25f, 1e-7f}},
                   Cell{"tile", {0, -0.86f}}}) {
      SceneObject* o = e.Create("Cell", board);
      o->tag = c.tag;
      o->localPosition = c.p;
    }
    writer = e.Create("Writer")->AddBehaviour<CreateLevel>();
    writer->levelNum = 7;
    writer->levelTiles = board;
    writer->outputFolder = dir.string();
  });
  std::filesystem::create_directories(dir / "Levels");
  // These 55 characters outlast the 41 of the new text, so a writer that failed to truncate would
  // leave a tail behind.
  std::ofstream(dir / "Levels" / "7.txt") << "old content that is longer than the new one............";
  engine.LoadScene(0);
  ASSERT_TRUE(writer->written);
  std::ifstream in(dir / "Levels" / "7.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "t,-0.5,0:s,-1,-0.86:,0.25,1E-07:t,0,-0.86");
  auto parsed = boardlogic::ParseLevelText("Levels/7.txt", text.str());
  ASSERT_TRUE(parsed.Ok());
  EXPECT_EQ(parsed.CellCount(), 4);
  EXPECT_EQ(parsed.cells[1].kind, boardlogic::CellKind::Stone);
}

TEST(AuthoringTest, LevelSettingLaysOutANamedUnitGrid) {
  Engine engine;
  LevelSetting* grid = nullptr;
  engine.RegisterScene(0, [&](Engine& e) {
    grid = e.Create("Grid")->AddBehaviour<LevelSetting>();
    grid->ColumnLength = 3;
    grid->RowHeight = 2;
    grid->tiles = [](Engine& en, Vec3 p) {
      SceneObject* o = en.Create("Cell");
      o->localPosition = p;
      return o;
    };
  });
  engine.LoadScene(0);
  ASSERT_EQ(grid->tilesArray.size(), 3u);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      // The outer index is the column (x) and the inner one the row (y).
      SceneObject* o = grid->tilesArray[static_cast<size_t>(i)].at(static_cast<size_t>(j));
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->Position(), Vec3(static_cast<float>(i), static_cast<float>(j), 0));
      EXPECT_EQ(o->name, "I = " + std::to_string(i) + " , J = " + std::to_string(j));
    }
}

}  // namespace
