// The game killed in the middle of a level: the next start offers to continue it, rebuilds the
// board that was played with its moves and time, and solving it counts once as solving that level.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PipedGame.h"
#include "RunnerPlayers.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;
using runner_test::PipedGame;
using runner_test::Shown;
namespace fs = std::filesystem;

bool AnyTileMoving(const json& d) {
  for (const auto& t : d["tiles"])
    if (t["isMoving"].get<bool>()) return true;
  return false;
}

// Where every piece is going, by label and kind, and the empty cell: the board as played.
json Arrangement(const json& d) {
  json a = json::array();
  for (const char* list : {"tiles", "fixedTiles"})
    for (const auto& t : d[list]) a.push_back({t["label"], t["tag"], t["targetPos"]});
  a.push_back(d["hiddenField"]);
  return a;
}

std::optional<json> ToMain(PipedGame& g) {
  auto d = g.FramesUntil(10, 600, [](const json& j) { return j["menu"] == "MAIN"; });
  if (!d || (*d)["menu"] != "MAIN") return std::nullopt;
  // A start with a gift due opens the calendar over the menu.
  if (Shown(*d, "dailyGifts") && (!g.CloseCalendar() || !(d = g.Dump()))) return std::nullopt;
  return d;
}

// Ready for play, with the power-ups' explanations read and closed as a player does.
std::optional<json> Playing(PipedGame& g) {
  auto d = g.FramesUntil(5, 1800, [](const json& j) { return j["isReady"].get<bool>(); });
  if (!d || !(*d)["isReady"].get<bool>()) return std::nullopt;
  for (const auto& [panel, close] : {std::pair{"portalTutorial", "Tutorials.EndPortalTutorial"},
                                     std::pair{"stoneTutorial", "Tutorials.StoneTutorialEnd"}})
    if (Shown(*d, panel)) {
      if (!g.Send(std::string("press ") + close)) return std::nullopt;
      d = g.Dump();
      if (!d) return d;
    }
  return d;
}

std::optional<json> Settled(PipedGame& g) {
  auto d = g.FramesUntil(2, 240, [](const json& j) { return !AnyTileMoving(j); });
  if (!d || AnyTileMoving(*d)) return std::nullopt;
  return d;
}

TEST(ContinueKill, AKilledLevelContinuesOnTheSameBoardAndCountsOnceWhenSolved) {
  const struct {
    int level;
    const char* type;
  } cases[] = {{3, "NONE"}, {7, "TIME"}, {8, "MOVES"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TempDir data, home, io;
    runner_test::SeedPlayerPastTutorials(data.Path(), {{"unlockedLevel", c.level}, {"myCoins", 300}});
    json played;
    size_t left = 0;  // slides still needed when the game was killed
    {
      PipedGame g(data.Path(), home / "xdg", io / "err", 5);
      ASSERT_TRUE(g.Started());
      auto d = ToMain(g);
      ASSERT_TRUE(d) << g.ErrTail();
      EXPECT_TRUE((*d)["continue"].is_null()) << "nothing to continue for a new player";
      EXPECT_FALSE(Shown(*d, "continueButton"));
      ASSERT_TRUE(g.Send("call GameController.BtnStartLevel " + std::to_string(c.level) + " 0"));
      d = g.FramesUntil(5, 900, [](const json& j) { return Shown(j, "touchOverlay"); });
      ASSERT_TRUE(d && Shown(*d, "touchOverlay")) << g.ErrTail();
      ASSERT_EQ((*d)["levelType"], c.type);
      ASSERT_TRUE(g.Send("press InitializeLevel.Shuffle"));
      d = Playing(g);
      ASSERT_TRUE(d) << g.ErrTail();
      auto solved = g.Solve();
      ASSERT_TRUE(solved && (*solved)["taps"].is_array());
      auto taps = (*solved)["taps"].get<std::vector<std::string>>();
      ASSERT_GE(taps.size(), 3u) << "the shuffle left the board too close to solved for this test";
      // Two slides towards the solution, then one there and back: four moves.
      left = taps.size() - 2;
      for (const std::string& t : {taps[0], taps[1], taps[2], taps[2]}) {
        ASSERT_TRUE(g.Send("tap-tile " + t));
        ASSERT_TRUE(Settled(g)) << g.ErrTail();
      }
      d = g.Dump();
      ASSERT_TRUE(d);
      ASSERT_EQ((*d)["MoveCount"], 4);
      ASSERT_FALSE((*d)["continue"].is_null()) << "the board is stored while it is played";
      EXPECT_EQ((*d)["continue"]["level"], c.level);
      EXPECT_EQ((*d)["continue"]["moves"], 4);
      played = *d;
      g.Kill();
      EXPECT_EQ(g.Finish(), -1);
    }
    PipedGame g(data.Path(), home / "xdg", io / "err2", 6);
    ASSERT_TRUE(g.Started());
    auto d = ToMain(g);
    ASSERT_TRUE(d) << g.ErrTail();
    ASSERT_FALSE((*d)["continue"].is_null()) << g.ErrTail();
    ASSERT_TRUE(Shown(*d, "continueButton"));
    EXPECT_EQ((*d)["texts"].value("continueText", std::string()), "Continue level " + std::to_string(c.level));
    ASSERT_TRUE(g.Send("press GameController.BtnContinue"));
    d = Playing(g);
    ASSERT_TRUE(d) << g.ErrTail();
    EXPECT_EQ((*d)["menu"], "IN_GAME");
    EXPECT_FALSE(Shown(*d, "touchOverlay")) << "a continued board is not shuffled again";
    EXPECT_EQ((*d)["lastLevel"], c.level);
    EXPECT_EQ((*d)["MoveCount"], 4);
    EXPECT_EQ(Arrangement(*d), Arrangement(played));
    if (std::string(c.type) == "MOVES") EXPECT_EQ((*d)["allowedMoves"], played["allowedMoves"]);
    if (std::string(c.type) == "TIME") {
      // The time of the last slide: no later than when the game was killed, and never more.
      const float left = (*d)["levelTime"].get<float>();
      EXPECT_GE(left, played["levelTime"].get<float>() - 0.2f);
      EXPECT_LE(left, played["levelTime"].get<float>() + 5.0f);
    }
    // The slides that were left solve it.
    const int coins = (*d)["coins"].get<int>();
    const int reward = (*d)["rewardCoins"].get<int>();
    auto solved = g.Solve();
    ASSERT_TRUE(solved && (*solved)["taps"].is_array());
    auto taps = (*solved)["taps"].get<std::vector<std::string>>();
    EXPECT_EQ(taps.size(), left);
    for (const std::string& t : taps) {
      ASSERT_TRUE(g.Send("tap-tile " + t));
      ASSERT_TRUE(Settled(g)) << g.ErrTail();
    }
    d = g.FramesUntil(10, 600, [](const json& j) { return j["menu"] == "LEVEL_COMPLETE"; });
    ASSERT_TRUE(d && (*d)["menu"] == "LEVEL_COMPLETE") << g.ErrTail();
    EXPECT_TRUE((*d)["continue"].is_null()) << "a finished level leaves nothing to continue";
    EXPECT_EQ((*d)["prefs"]["unlockedLevel"], c.level + 1);
    EXPECT_EQ((*d)["coins"], coins + reward) << "the level's reward, once";
    const auto bests = (*d)["moves"].get<std::vector<int>>();
    ASSERT_GE(bests.size(), static_cast<size_t>(c.level));
    EXPECT_EQ(bests[static_cast<size_t>(c.level - 1)], static_cast<int>(4 + left)) << "the slides before the kill count";
  }
}

}  // namespace
