// The coin wallet: additions with their count-up, overlapping additions, first-run stocks, and
// the coin shower.
#include <climits>
#include <functional>

#include "FlowFixture.h"
#include "aids/CoinsScript.h"
#include "persistence/StoredRanges.h"

namespace {

using flow::World;

// Stored preferences of a player who has already had the first run: with firstLoad set, the coins
// passed in stand instead of the starting 100 that an empty store gets.
std::map<std::string, int> Player(int coins) {
  return {{"M_Tutorial_Key", 1}, {"FileCheckKey", 1}, {"firstLoad", 1}, {"myCoins", coins}};
}

// Joins both counting texts, so one comparison such as "101|101" checks that they move together.
std::string M2(World& w) { return w.Text(w.gc->txtCoins_M2[0]) + "|" + w.Text(w.gc->txtCoins_M2[1]); }

TEST(FlowWallet, AddCoinsCountsUpOneAFrame) {
  constexpr int kMax = StoredRanges::kMaxAmount;
  struct Case {
    int start, add, balance;
    // A repeated last entry checks that the count stops on the balance. The list may also end
    // early: INT_MAX would need far too many frames to reach kMax, so only its first two are
    // compared.
    std::vector<std::string> frames;  // txtCoins_M2 after each frame
  };
  const Case cases[] = {
      {100, 5, 105, {"101", "102", "103", "104", "105", "105"}},
      {100, 0, 100, {"100", "100"}},
      {100, -30, 70, {"70", "70"}},
      // The balance is held within 0 to kMax, and the count-up covers only what was added.
      {kMax - 2, 5, kMax, {std::to_string(kMax - 1), std::to_string(kMax), std::to_string(kMax)}},
      {100, INT_MAX, kMax, {"101", "102"}},
      {100, -101, 0, {"0", "0"}},
      {100, INT_MIN, 0, {"0", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.add);
    LogCapture log;
    World w(Player(c.start));
    w.powerUps->AddCoins(c.add);
    const std::string total = std::to_string(c.balance);
    EXPECT_EQ(w.gc->Coins, c.balance);
    EXPECT_EQ(w.Prefs().GetInt("myCoins"), c.balance);
    // Read before any frame has run: these two texts jump to the total, while the txtCoins_M2 pair
    // starts counting on the next frame.
    EXPECT_EQ(w.Text(w.gc->txtCoins), total) << "at once";
    EXPECT_EQ(w.Text(w.gc->txtCoins_M), total);
    // The sum is taken in 64 bits because 100 + INT_MAX overflows an int. A balance that differs
    // from the true sum was cut: 100 - 101 is -1 but 0 is kept, so a report is expected.
    EXPECT_EQ(log.Contains("would leave the balance outside"), c.balance != c.start + static_cast<int64_t>(c.add))
        << "an addition that was cut is reported";
    if (c.add <= 0) {
      EXPECT_EQ(M2(w), total + "|" + total) << "no count-up";
    }
    for (const std::string& f : c.frames) {
      w.Step(1);
      EXPECT_EQ(M2(w), f + "|" + f);
    }
  }
}

// The changes that are not counted up store the new balance and show it in every coin text at once.
TEST(FlowWallet, BalanceChangesAreStoredAndShownEverywhere) {
  struct Case {
    const char* name;
    std::function<void(World&)> act;
    // Inclusive bounds on the change from the starting 100. Equal bounds demand an exact amount,
    // so setting 42 must give 42 - 100 = -58.
    int minDelta, maxDelta;
  };
  const Case cases[] = {
      {"set", [](World& w) { w.gc->SetCoins(42); }, -58, -58},
      {"add", [](World& w) { w.gc->AddCoins(-100); }, -100, -100},
      {"facebook like", [](World& w) { w.gc->FbLikeBtn(); }, 300, 300},
      {"facebook like only once", [](World& w) { w.gc->FbLikeBtn(); w.gc->FbLikeBtn(); }, 300, 300},
      {"rewarded video", [](World& w) { w.gc->AfterWatchVideo(); }, 20, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    World w(Player(100));
    c.act(w);
    const int delta = w.gc->Coins - 100;
    EXPECT_GE(delta, c.minDelta);
    EXPECT_LE(delta, c.maxDelta);
    EXPECT_EQ(w.Prefs().GetInt("myCoins"), w.gc->Coins);
    const std::string total = std::to_string(w.gc->Coins);
    EXPECT_EQ(w.Text(w.gc->txtCoins), total);
    EXPECT_EQ(w.Text(w.gc->txtCoins_M), total);
    // No frame has been stepped since the change, so a count-up here would still show an older
    // number.
    EXPECT_EQ(M2(w), total + "|" + total);
  }
}

TEST(FlowWallet, OverlappingAdditionsEndOnTheBalance) {
  LogCapture log;
  World w(Player(100));
  w.powerUps->AddCoins(200);
  w.Step(1);
  // The second addition arrives with the first count-up barely begun, at a balance of 300.
  w.powerUps->AddCoins(25);
  EXPECT_EQ(w.Text(w.gc->txtCoins), "325");
  // 225 coins at one a frame fit well within 400 frames, even if the two counts ran one after the
  // other; the spare frames would expose an overshoot past 325.
  w.Step(400);
  EXPECT_EQ(M2(w), "325|325");
  EXPECT_EQ(w.Prefs().GetInt("myCoins"), 325);
}

TEST(FlowWallet, FirstRunGivesFourOfEachPowerUp) {
  LogCapture log;
  World w;
  EXPECT_EQ(w.gc->Coins, 100);
  EXPECT_EQ(w.powerUps->stoneBreakers, 4);
  EXPECT_EQ(w.powerUps->portals, 4);
  EXPECT_EQ(w.Prefs().GetInt("stoneBreakers"), 4);
  // The stored mark is what later starts read, as Player does, to keep the saved amounts.
  EXPECT_EQ(w.Prefs().GetInt("firstLoad"), 1);
}

TEST(FlowWallet, StoredStocksAreLoadedAndShown) {
  LogCapture log;
  auto prefs = Player(50);
  // Neither 7 nor 2 equals the first-run stock of 4, so granting that stock again would fail here.
  prefs["stoneBreakers"] = 7;
  prefs["portals"] = 2;
  World w(prefs);
  EXPECT_EQ(w.powerUps->stoneBreakers, 7);
  EXPECT_EQ(w.powerUps->portals, 2);
}

TEST(FlowWallet, CoinShowerStartsInItsBoxAndHidesAfterThreeSeconds) {
  LogCapture log;
  World w(Player(100));
  SceneObject* shower = w.gc->coinsAnimation;
  auto* script = shower->GetBehaviour<CoinsScript>();
  ASSERT_NE(script, nullptr);
  ASSERT_FALSE(script->coins.empty());
  // The caption is the last child.
  SceneObject* caption = shower->Child(static_cast<int>(shower->Children().size()) - 1);
  ASSERT_TRUE(caption->text.has_value());
  // The caption needs some text first, or the check for an empty one at the end would prove
  // nothing.
  SetText(caption, "+ 10 Coins");
  // The shower belongs to the level-complete screen.
  w.menu->ChangeMenu(static_cast<int>(MenuState::LEVEL_COMPLETE));
  shower->SetActive(true);
  // Activation alone must have filled the movements, one for each coin; no frame has run, so the
  // loop reads starting values.
  ASSERT_EQ(script->movements.size(), script->coins.size());
  for (size_t i = 0; i < script->coins.size(); ++i) {
    Vec3 p = script->coins[i]->localPosition;
    EXPECT_GE(p.x, -300);
    EXPECT_LE(p.x, 300);
    EXPECT_GE(p.y, -500);
    EXPECT_LE(p.y, 100);
    Vec3 m = script->movements[i];
    EXPECT_GE(m.y, -1500);
    EXPECT_LE(m.y, -200);
  }
  // Three seconds at 60 frames a second is 180 frames; the shower must last through them and be
  // gone within two more.
  w.Step(180);
  EXPECT_TRUE(shower->ActiveSelf());
  w.Step(2);
  EXPECT_FALSE(shower->ActiveSelf());
  EXPECT_EQ(w.Text(caption), "");
}

}  // namespace
