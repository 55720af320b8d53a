// The menus' own tip card through the real binary: it waits for a screen the player has just
// reached and is not using yet, so a press meant for a button is never taken by it, and the back
// key closes it as its close button would, and nothing beneath it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "PipedGame.h"
#include "platform/DeviceClock.h"
#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;
using runner_test::PipedGame;
using runner_test::Shown;

bool CardUp(const json& d) { return !d["ads"]["card"].is_null() && d["ads"]["card"]["shown"].get<bool>(); }

TEST(RunnerMenuCard, ACardNeverTakesAPressMeantForAButtonAndTheBackKeyClosesIt) {
  TempDir data, home, io;
  PipedGame g(data.Path(), home / "xdg", io / "err", 5);
  ASSERT_TRUE(g.Started());
  for (const char* p : {"pref M_Tutorial_Key 1", "pref First_Time_Tutorial_Complete_Key 1", "pref bulbtutorial_Key 1",
                        "pref FileCheckKey 1", "pref t_portal 1", "pref t_stone 1", "ads Admob ready"})
    ASSERT_TRUE(g.Send(p));
  ASSERT_TRUE(g.Send("pref DailyGiftCollect_Time_Key " + std::to_string(SystemClock().SecondsSince2017())));
  auto d = g.FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
  ASSERT_TRUE(d) << g.ErrTail();

  // The menu interstitial asks again after its first (empty) load; loaded, it finds the main
  // menu long reached and in use: a card now would cover the buttons a finger is going for.
  ASSERT_TRUE(g.Send("wait 100"));
  d = g.Dump();
  ASSERT_TRUE(d);
  EXPECT_FALSE(CardUp(*d)) << "a card opened by itself over a menu in use";

  // Onto the level list and straight back: the presses land on their buttons, each within
  // half a second of the one before.
  for (const char* line : {"press MenuController.ChangeMenu 1", "frames 20", "press MenuController.BtnBack", "frames 20"}) {
    ASSERT_TRUE(g.Send(line)) << line << "\n" << g.ErrTail();
    d = g.Dump();
    ASSERT_TRUE(d);
    EXPECT_FALSE(CardUp(*d)) << "after " << line;
  }
  EXPECT_EQ((*d)["menu"], "MAIN");

  // A screen just reached with the player's hands still: now it opens.
  ASSERT_TRUE(g.Send("press MenuController.ChangeMenu 1"));
  d = g.FramesUntil(5, 120, CardUp);
  ASSERT_TRUE(d && CardUp(*d)) << g.ErrTail();
  EXPECT_TRUE(Shown(*d, "houseAdCard"));
  EXPECT_EQ((*d)["menu"], "LEVEL_SELECTION");

  // The back key before the card may close: nothing closes, nor does the screen step back.
  ASSERT_TRUE(g.Send("key back"));
  d = g.Dump();
  ASSERT_TRUE(d);
  EXPECT_TRUE(CardUp(*d));
  EXPECT_EQ((*d)["menu"], "LEVEL_SELECTION");
  // Once its close button would close it, the key does, and only the card.
  ASSERT_TRUE(g.Send("wait 2.1"));
  ASSERT_TRUE(g.Send("key back"));
  d = g.Dump();
  ASSERT_TRUE(d);
  EXPECT_FALSE(CardUp(*d));
  EXPECT_FALSE(Shown(*d, "houseAdCard"));
  EXPECT_EQ((*d)["menu"], "LEVEL_SELECTION");
  // The next key steps back as ever.
  ASSERT_TRUE(g.Send("key back"));
  d = g.Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["menu"], "MAIN");
  EXPECT_EQ(g.Finish(), 0) << g.ErrTail();
}

}  // namespace
