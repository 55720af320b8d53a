// The shuffle's scrambled share: every level under many seeds is handed over with at most a
// third of its tiles home (boards of four tiles or more) and never solved; the tutorial's
// scripted boards are scrambled exactly as their scripts say.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "PipedGame.h"
#include "board/logic/LevelCatalogue.h"
#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;
using runner_test::PipedGame;
using runner_test::Shown;

// Carries a started level through its shuffle: it waits for touchOverlay, presses Shuffle, waits
// for isReady and returns that dump for the caller to inspect. After both waits the condition is
// tested again on the dump that came back, so a dump that does not meet it counts as a failure
// just as a missing one does. The caller must have started the level; nullopt covers a board that
// never came up, a refused press and a shuffle that never became ready.
std::optional<json> ShuffleAndTakeOver(PipedGame& g) {
  auto built = g.FramesUntil(5, 900, [](const json& d) { return Shown(d, "touchOverlay"); });
  if (!built || !Shown(*built, "touchOverlay") || !g.Send("press InitializeLevel.Shuffle")) return std::nullopt;
  auto ready = g.FramesUntil(10, 20000, [](const json& d) { return d["isReady"].get<bool>(); });
  if (!ready || !(*ready)["isReady"].get<bool>()) return std::nullopt;
  return ready;
}

class RunnerShuffleShare : public ::testing::TestWithParam<int> {};

TEST_P(RunnerShuffleShare, EveryLevelIsHandedOverWithAtMostAThirdOfItsTilesHome) {
  TempDir data, home, io;
  // The test parameter goes in as the game's seed, so a failing instance can be repeated by its
  // number.
  PipedGame g(data.Path(), home / "xdg", io / "err", GetParam());
  ASSERT_TRUE(g.Started());
  for (const char* line : {"pref M_Tutorial_Key 1", "pref unlockedLevel 101", "pref bulbtutorial_Key 1", "wait 2.5"})
    ASSERT_TRUE(g.Send(line));
  // One process runs through the levels in turn, so each one after the first starts while the
  // board before it is still up and unsolved.
  for (int level = 1; level <= boardlogic::kDefaultMaxLevel; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(g.Send("call GameController.BtnStartLevel " + std::to_string(level) + " 0"));
    std::optional<json> d = ShuffleAndTakeOver(g);
    ASSERT_TRUE(d) << "not handed over\n" << g.ErrTail();
    int tiles = 0, atHome = 0;
    for (const auto& t : (*d)["tiles"]) {
      ++tiles;
      // initPos is the tile's home and targetPos the place the shuffle gave it; the two are
      // compared exactly, with no tolerance.
      if (t["targetPos"] == t["initPos"]) ++atHome;
    }
    ASSERT_GT(tiles, 0);
    EXPECT_LT(atHome, tiles) << "handed over solved";
    // Multiplying avoids the rounding of an integer division: of 7 tiles, 2 may be home (6 <= 7)
    // but 3 may not (9 > 7).
    if (tiles >= 4) EXPECT_LE(3 * atHome, tiles) << atHome << " of " << tiles << " tiles were left home";
  }
  EXPECT_EQ(g.Finish(), 0) << g.ErrTail();
}

// The end of Range is exclusive, so the seeds are 1 to 12.
INSTANTIATE_TEST_SUITE_P(Seeds, RunnerShuffleShare, ::testing::Range(1, 13));

TEST(RunnerTutorialShuffle, TheTutorialBoardsFollowTheirScripts) {
  TempDir data, home, io;
  PipedGame g(data.Path(), home / "xdg", io / "err", 3);
  ASSERT_TRUE(g.Started());
  ASSERT_TRUE(g.Send("wait 2.5"));
  ASSERT_TRUE(g.Send("press GameController.BtnPlay"));
  // The three cells of the tutorial board as x, y, z; each expected position below is one of them.
  const json tile1Home = json::array({-0.5, 0.0, 0.0}), tile2Home = json::array({-1.0, -0.86, 0.0});
  const json emptyHome = json::array({0.0, -0.86, 0.0});
  auto xy = [](const json& v) { return json::array({v[0], v[1]}); };
  // Level 1: tile 1 has jumped into the empty cell. Level 2: tiles 1 and 2 exchanged.
  struct Case { int level; json tile1, tile2, empty; };
  for (const Case& c : {Case{1, emptyHome, tile2Home, tile1Home}, Case{2, tile2Home, tile1Home, emptyHome}}) {
    SCOPED_TRACE("tutorial level " + std::to_string(c.level));
    // Level 2 is reached from level 1's completion menu, which the end of the loop body waits for.
    if (c.level == 2) ASSERT_TRUE(g.Send("call GameController.BtnNextLevel"));
    std::optional<json> d = ShuffleAndTakeOver(g);
    ASSERT_TRUE(d) << g.ErrTail();
    ASSERT_EQ((*d)["texts"]["levelTitle"], "Tutorial No " + std::to_string(c.level));
    // An assertion, since the checks below index tiles 0 and 1.
    ASSERT_EQ((*d)["tiles"].size(), 2u);
    // Positions come back as computed coordinates, so x and y are compared within 1e-4 and z is
    // ignored.
    auto near = [&](const json& a, const json& b) {
      return std::abs(a[0].get<double>() - b[0].get<double>()) < 1e-4 &&
             std::abs(a[1].get<double>() - b[1].get<double>()) < 1e-4;
    };
    EXPECT_TRUE(near((*d)["tiles"][0]["targetPos"], c.tile1)) << xy((*d)["tiles"][0]["targetPos"]);
    EXPECT_TRUE(near((*d)["tiles"][1]["targetPos"], c.tile2)) << xy((*d)["tiles"][1]["targetPos"]);
    EXPECT_TRUE(near((*d)["hiddenField"], c.empty)) << xy((*d)["hiddenField"]);
    ASSERT_TRUE(g.Send("call GameController.SkipLevelAction"));
    auto done = g.FramesUntil(10, 400, [](const json& j) { return j["menu"] == "LEVEL_COMPLETE"; });
    ASSERT_TRUE(done && (*done)["menu"] == "LEVEL_COMPLETE") << g.ErrTail();
  }
}

}  // namespace
