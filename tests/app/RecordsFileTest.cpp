// A returning player's records file in the states damage leaves it in, through the real binary:
// every level keeps its own best at start-up, a replay that beats a best shows the stored one
// on the level-complete screen, and its rewrite puts each record back on its own level's line.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PipedGame.h"
#include "RunnerPlayers.h"
#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;
using runner_test::PipedGame;
using runner_test::Shown;

const char* const kRecords = "LevelSaves/levelData.json";
constexpr int kReplayed = 3;  // six cells, no limit: the runner's solver answers at once

std::string Rec(int level, int moves) {
  return R"({"level":)" + std::to_string(level) + R"(,"_attributes":[{"Key":"Moves","Value":")" + std::to_string(moves) +
         R"("}]})";
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
  return s;
}

// Levels 1 to 5 solved; level 3's best is high enough for any solve to beat it.
const std::vector<int> kBests = {14, 9, 99, 7, 11};
std::string R(int level) { return Rec(level, kBests[static_cast<size_t>(level - 1)]); }

bool AnyTileMoving(const json& d) {
  for (const auto& t : d["tiles"])
    if (t["isMoving"].get<bool>()) return true;
  return false;
}

size_t CountLines(const std::string& text, const std::string& part) {
  std::istringstream in(text);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
  return n;
}

TEST(RecordsFile, EachLevelKeepsItsBestAndABetterReplayPutsEveryRecordOnItsLine) {
  std::vector<std::string> manyBad{R(1), R(2), R(3), R(4), R(5)};
  for (int i = 0; i < 3000; ++i) manyBad.push_back("{oops");
  const struct {
    const char* name;
    std::string file;
    const char* warned;  // part of a warning of the start, or empty for none
  } cases[] = {
      {"intact", Lines({R(1), R(2), R(3), R(4), R(5)}), ""},
      {"a broken line inserted", Lines({R(1), R(2), "{oops", R(3), R(4), R(5)}),
       "record 3 is another record of level 3"},
      {"a record of a later level inserted", Lines({R(1), Rec(4, 30), R(2), R(3), R(4), R(5)}),
       "record 2 is another record of level 4; record 5 holds its best, 7"},
      {"a line duplicated", Lines({R(1), R(2), R(2), R(3), R(4), R(5)}), "record 3 is another record of level 2"},
      {"a level named twice, the better best second", Lines({R(1), R(2), Rec(3, 120), R(3), R(4), R(5)}),
       "record 3 is another record of level 3; record 4 holds its best, 99"},
      {"records out of order", Lines({R(2), R(1), R(3), R(5), R(4)}), ""},
      {"a level that does not exist", Lines({R(1), R(2), Rec(7000, 99), R(4), R(5)}),
       "record 3 names level 7000, which the game does not have"},
      {"thousands of broken lines", Lines(manyBad), "2995 more records like these, 3000 in all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir data, home, io;
    runner_test::SeedPlayerPastTutorials(
        data.Path(), {{"unlockedLevel", 6}, {"LevelCountKey", 5}, {"FileCheckKey", 1}, {"WriteFileFirstTime", 1}});
    std::filesystem::create_directories(data / "LevelSaves");
    WriteBytes(data / kRecords, c.file);
    PipedGame g(data.Path(), home / "xdg", io / "err", 4);
    ASSERT_TRUE(runner_test::BootToMainMenu(g, {}));
    auto d = g.Dump();
    ASSERT_TRUE(d) << g.ErrTail();
    EXPECT_EQ((*d)["moves"], json(kBests)) << g.ErrTail();
    EXPECT_EQ((*d)["prefs"]["LevelCountKey"], 5);
    EXPECT_EQ(ReadBytes(data / kRecords), c.file) << "a start only reads";
    const std::string err = ReadBytes(io / "err");
    if (*c.warned) {
      EXPECT_EQ(CountLines(err, c.warned), 1u) << err.substr(0, 3000);
    } else {
      EXPECT_EQ(CountLines(err, "Records file: record"), 0u) << err.substr(0, 3000);
    }
    // However many lines are damaged, a few are told and the rest counted in one line.
    EXPECT_LE(CountLines(err, "Records file: record"), 5u);

    // The level list, level 3, its shuffle, and the fewest slides that solve it.
    ASSERT_TRUE(g.Send("press MenuController.ChangeMenu 1"));
    ASSERT_TRUE(g.Send("press GameController.OnClicklevelFromLevelScreen " + std::to_string(kReplayed)));
    d = g.FramesUntil(5, 900, [](const json& j) { return Shown(j, "touchOverlay"); });
    ASSERT_TRUE(d && Shown(*d, "touchOverlay")) << g.ErrTail();
    ASSERT_TRUE(g.Send("press InitializeLevel.Shuffle"));
    d = g.FramesUntil(5, 1800, [](const json& j) { return j["isReady"].get<bool>(); });
    ASSERT_TRUE(d && (*d)["isReady"].get<bool>()) << g.ErrTail();
    auto solved = g.Solve();
    ASSERT_TRUE(solved && (*solved)["taps"].is_array()) << g.ErrTail();
    const auto taps = (*solved)["taps"].get<std::vector<std::string>>();
    ASSERT_FALSE(taps.empty());
    for (const std::string& t : taps) {
      ASSERT_TRUE(g.Send("tap-tile " + t));
      ASSERT_TRUE(g.FramesUntil(2, 240, [](const json& j) { return !AnyTileMoving(j); })) << g.ErrTail();
    }
    d = g.FramesUntil(10, 600, [](const json& j) { return j["menu"] == "LEVEL_COMPLETE"; });
    ASSERT_TRUE(d && (*d)["menu"] == "LEVEL_COMPLETE") << g.ErrTail();
    const int best = static_cast<int>(taps.size());
    EXPECT_EQ((*d)["texts"]["MovesCountText"], " Previouse Best: 99\n Current Best: " + std::to_string(best));
    std::vector<int> bests = kBests;
    bests[kReplayed - 1] = best;
    EXPECT_EQ((*d)["moves"], json(bests));
    EXPECT_EQ(ReadBytes(data / kRecords), Lines({R(1), R(2), Rec(3, best), R(4), R(5)})) << "one line a level, in order";
    EXPECT_EQ(g.Finish(), 0) << g.ErrTail();
  }
}

}  // namespace
