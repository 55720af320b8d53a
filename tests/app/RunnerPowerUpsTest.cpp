// The power-ups played through the real binary: a player on a board with a stone buys a hammer in
// the shop, meets the stone explanation, breaks the stone, ports a tile and solves the board.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PipedGame.h"
#include "platform/DeviceClock.h"
#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;
using runner_test::PipedGame;
using runner_test::Shown;

bool AnyTileMoving(const json& d) {
  for (const char* list : {"tiles", "fixedTiles"})
    for (const auto& t : d[list])
      if (t["isMoving"].get<bool>() || t["isPorting"].get<bool>()) return true;
  return false;
}

// A tile that is not next to the empty cell (the portal carries it across the board).
std::string FarTile(const json& d) {
  const json& e = d["hiddenField"];
  for (const auto& t : d["tiles"]) {
    const json& p = t["targetPos"];
    if (std::hypot(p[0].get<double>() - e[0].get<double>(), p[1].get<double>() - e[1].get<double>()) > 1.5)
      return t["label"];
  }
  return "";
}

TEST(RunnerPowerUps, BuyAHammerBreakAStonePortATileAndSolve) {
  TempDir data, home, io;
  PipedGame g(data.Path(), home / "xdg", io / "err", 5);
  ASSERT_TRUE(g.Started());
  // Past the guided tutorial, the bulb tried and the portal explained, with 45 coins.
  for (const char* p : {"pref M_Tutorial_Key 1", "pref First_Time_Tutorial_Complete_Key 1", "pref M_Tutorial_Lvl_Key 3",
                        "pref bulbtutorial_Key 1", "pref firstLoad 1", "pref FileCheckKey 1", "pref myCoins 45",
                        "pref unlockedLevel 13", "pref t_portal 1"})
    ASSERT_TRUE(g.Send(p));
  // Today's calendar gift is taken, so the calendar does not open over the play.
  ASSERT_TRUE(g.Send("pref DailyGiftCollect_Time_Key " + std::to_string(SystemClock().SecondsSince2017())));
  auto d = g.FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
  ASSERT_TRUE(d) << g.ErrTail();

  // The shop from the main menu: one hammer for 40 of the 45 coins; a portal (75) cannot be had.
  ASSERT_TRUE(g.Send("press MenuController.ShopPanelOpen"));
  ASSERT_TRUE(g.Send("wait 0.6"));
  ASSERT_TRUE(g.Send("press PowerUps.BuyHammer"));
  ASSERT_TRUE(g.Send("call PowerUps.BuyPortal"));
  ASSERT_TRUE(g.Send("press MenuController.ShopPanelClose"));
  d = g.Dump();
  ASSERT_TRUE(d) << g.ErrTail();
  EXPECT_EQ((*d)["coins"], 5);
  EXPECT_EQ((*d)["stoneBreakers"], 5);
  EXPECT_EQ((*d)["portals"], 4);
  EXPECT_EQ((*d)["prefs"]["stoneBreakers"], 5);

  // Level 13 has a stone: after the shuffle the stone explanation shows, once.
  ASSERT_TRUE(g.Send("press GameController.BtnPlay"));
  d = g.FramesUntil(5, 900, [](const json& j) { return Shown(j, "touchOverlay"); });
  ASSERT_TRUE(d) << g.ErrTail();
  ASSERT_EQ((*d)["texts"]["levelTitle"], "Level 13");
  ASSERT_TRUE(g.Send("press InitializeLevel.Shuffle"));
  d = g.FramesUntil(5, 1800, [](const json& j) { return j["isReady"].get<bool>() && !AnyTileMoving(j); });
  ASSERT_TRUE(d) << g.ErrTail();
  EXPECT_TRUE(Shown(*d, "stoneTutorial"));
  EXPECT_TRUE(Shown(*d, "hammerWidget"));
  EXPECT_TRUE(Shown(*d, "portalWidget"));
  ASSERT_TRUE(g.Send("press Tutorials.StoneTutorialEnd"));

  // The hammer dragged onto the stone.
  ASSERT_EQ((*d)["fixedTiles"].size(), 1u);
  const json stonePos = (*d)["fixedTiles"][0]["pos"];
  ASSERT_TRUE(g.Send("drag PowerUps.HammerBeginDrag " + std::to_string(stonePos[0].get<double>()) + " " +
                     std::to_string(stonePos[1].get<double>())));
  d = g.Dump();
  ASSERT_TRUE(d);
  EXPECT_FALSE(Shown(*d, "stoneTutorial"));
  EXPECT_EQ((*d)["prefs"]["t_stone"], 1);
  EXPECT_EQ((*d)["fixedTiles"][0]["tag"], "tile") << "the stone is broken";
  EXPECT_EQ((*d)["stoneBreakers"], 4);
  EXPECT_TRUE(Shown(*d, "hammerEffect"));
  EXPECT_FALSE(Shown(*d, "hammerIcon"));
  EXPECT_EQ((*d)["MoveCount"], 0) << "a break is no move";

  // The portal dragged onto a tile away from the empty cell: one move, one portal.
  const std::string far = FarTile(*d);
  ASSERT_NE(far, "");
  const json emptyBefore = (*d)["hiddenField"];
  const int allowedBefore = (*d)["allowedMoves"].get<int>();
  ASSERT_TRUE(g.Send("drag-tile PowerUps.PortalBeginDrag " + far));
  d = g.FramesUntil(5, 300, [](const json& j) { return !AnyTileMoving(j); });
  ASSERT_TRUE(d) << g.ErrTail();
  EXPECT_EQ((*d)["portals"], 3);
  EXPECT_EQ((*d)["MoveCount"], 1);
  EXPECT_EQ((*d)["allowedMoves"], allowedBefore - 1) << "the nudged neighbours count no moves";
  for (const auto& t : (*d)["tiles"])
    if (t["label"] == far) EXPECT_EQ(t["targetPos"], emptyBefore) << "the tile is in the cell that was empty";

  // And the board solved by taps (the solver leaves the broken stone where it is).
  auto taps = g.Solve();
  ASSERT_TRUE(taps && !(*taps)["taps"].is_null()) << "no solution";
  for (const auto& label : (*taps)["taps"]) {
    ASSERT_TRUE(g.Send("tap-tile " + label.get<std::string>()));
    ASSERT_TRUE(g.FramesUntil(2, 240, [](const json& j) { return !AnyTileMoving(j); }));
  }
  d = g.FramesUntil(10, 400, [](const json& j) { return j["menu"] == "LEVEL_COMPLETE"; });
  ASSERT_TRUE(d && (*d)["menu"] == "LEVEL_COMPLETE") << g.ErrTail();
  EXPECT_EQ((*d)["prefs"]["unlockedLevel"], 14);
  EXPECT_EQ(g.Finish(), 0) << g.ErrTail();
}

// Drops that do nothing, and a purchase short of its price, answer the player: the icon goes
// back to its button with a short line, and the greyed buy button offers free coins.
TEST(RunnerPowerUps, AMissedDropAndAPurchaseShortOfCoinsSayWhy) {
  TempDir data, home, io;
  PipedGame g(data.Path(), home / "xdg", io / "err", 5);
  ASSERT_TRUE(g.Started());
  for (const char* p : {"pref M_Tutorial_Key 1", "pref First_Time_Tutorial_Complete_Key 1", "pref M_Tutorial_Lvl_Key 3",
                        "pref bulbtutorial_Key 1", "pref firstLoad 1", "pref FileCheckKey 1", "pref myCoins 5",
                        "pref unlockedLevel 13", "pref t_portal 1", "pref t_stone 1"})
    ASSERT_TRUE(g.Send(p));
  ASSERT_TRUE(g.Send("pref DailyGiftCollect_Time_Key " + std::to_string(SystemClock().SecondsSince2017())));
  auto d = g.FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
  ASSERT_TRUE(d) << g.ErrTail();
  ASSERT_TRUE(g.Send("press GameController.BtnPlay"));
  d = g.FramesUntil(5, 900, [](const json& j) { return Shown(j, "touchOverlay"); });
  ASSERT_TRUE(d) << g.ErrTail();
  ASSERT_TRUE(g.Send("press InitializeLevel.Shuffle"));
  d = g.FramesUntil(5, 1800, [](const json& j) { return j["isReady"].get<bool>() && !AnyTileMoving(j); });
  ASSERT_TRUE(d) << g.ErrTail();
  ASSERT_EQ((*d)["fixedTiles"].size(), 1u);
  const json stone = (*d)["fixedTiles"][0]["pos"];
  const std::string tile = (*d)["tiles"][0]["label"];

  const struct {
    const char* name;
    std::string drag;
    const char* icon;
  } misses[] = {
      {"the hammer on a tile", "drag-tile PowerUps.HammerBeginDrag " + tile, "hammerIcon"},
      {"the portal on the stone",
       "drag PowerUps.PortalBeginDrag " + std::to_string(stone[0].get<double>()) + " " + std::to_string(stone[1].get<double>()),
       "portalIcon"},
  };
  for (const auto& m : misses) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(g.Send(m.drag)) << g.ErrTail();
    d = g.Dump();
    ASSERT_TRUE(d);
    EXPECT_TRUE(Shown(*d, "powerUpLine")) << "a drop that did nothing says why";
    EXPECT_TRUE(Shown(*d, m.icon)) << "the icon goes back to its button";
    EXPECT_EQ((*d)["stoneBreakers"], 4);
    EXPECT_EQ((*d)["portals"], 4);
    EXPECT_EQ((*d)["fixedTiles"][0]["tag"], "stone");
    d = g.FramesUntil(5, 300, [&](const json& j) { return !Shown(j, m.icon) && !Shown(j, "powerUpLine"); });
    ASSERT_TRUE(d) << "the icon and the line go in a moment";
  }

  // The shop's portal costs 75 of the 5 coins: its greyed button, pressed, offers free coins.
  ASSERT_TRUE(g.Send("press PowerUps.ShopPanelOpen"));
  ASSERT_TRUE(g.Send("wait 0.6"));
  ASSERT_TRUE(g.Send("press PowerUps.BuyPortal")) << g.ErrTail();
  d = g.FramesUntil(5, 120, [](const json& j) { return Shown(j, "watchAnAdPopup"); });
  ASSERT_TRUE(d) << g.ErrTail();
  EXPECT_TRUE(Shown(*d, "powerUpLine"));
  EXPECT_EQ((*d)["portals"], 4);
  EXPECT_EQ((*d)["coins"], 5);
  EXPECT_EQ(g.Finish(), 0) << g.ErrTail();
}

}  // namespace
