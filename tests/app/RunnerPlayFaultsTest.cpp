// Ways a player could lose or get stuck with their progress, each played through the real binary:
// leaving a tutorial replay, a level started by number before the tutorial, a pause during the
// solving slide, a stale completion or game-over timer, a replay from the main menu, the bulb
// during the shuffle, an unreadable level file; and the back key over every panel, the idle
// hand, and the skip before the shuffle; and a level played from the keyboard.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PipedGame.h"
#include "RunnerPlayers.h"
#include "platform/DeviceClock.h"
#include "board/logic/LevelCatalogue.h"
#include "platform/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using runner_test::PipedGame;
using runner_test::Shown;

bool AnyTileMoving(const json& d) {
  for (const auto& t : d["tiles"])
    if (t["isMoving"].get<bool>()) return true;
  return false;
}

int TilesAway(const json& d) {
  int away = 0;
  for (const auto& t : d["tiles"])
    if (t["targetPos"] != t["initPos"]) ++away;
  return away;
}

// The label of a tile next to the empty cell, or "" when there is none.
std::string NeighbourOfEmpty(const json& d) {
  const json& e = d["hiddenField"];
  for (const auto& t : d["tiles"]) {
    if (t["tag"] != "tile") continue;
    const json& p = t["targetPos"];
    double dx = p[0].get<double>() - e[0].get<double>(), dy = p[1].get<double>() - e[1].get<double>();
    if (std::hypot(dx, dy) < 1.5) return t["label"];
  }
  return "";
}

// The first level (from `from` on) of the given type, or 0.
int FirstLevelOfType(LevelType type, int from = 1) {
  for (int level = from; level <= boardlogic::kDefaultMaxLevel; ++level) {
    const boardlogic::LevelEntry* e = boardlogic::EntryForLevel(level, boardlogic::kDefaultRandomLevels);
    if (e && e->levelType == type && !e->IsFileLevel()) return level;
  }
  return 0;
}

// A player past the guided tutorial, the bulb already tried, at the frontier `unlocked`.
const std::vector<std::string> kTutorialDone = {"pref M_Tutorial_Key 1", "pref First_Time_Tutorial_Complete_Key 1",
                                                "pref M_Tutorial_Lvl_Key 3", "pref bulbtutorial_Key 1",
                                                "pref t_portal 1", "pref t_stone 1"};

class RunnerPlayFaults : public ::testing::Test {
 protected:
  // Starts the game on the data folder with these preference lines, and waits for the menu.
  void Boot(const std::vector<std::string>& prefs, const std::string& binary = TESSARO_BINARY,
            const std::string& dataDir = "") {
    game_.emplace(dataDir.empty() ? data_.Path() : dataDir, home_ / "xdg", io_ / ("err" + std::to_string(++runs_)), 5,
                  binary);
    ASSERT_TRUE(runner_test::BootToMainMenu(G(), prefs));
  }
  PipedGame& G() { return *game_; }

  json WaitFor(const std::string& what, int maxFrames, const std::function<bool(const json&)>& done) {
    auto d = G().FramesUntil(5, maxFrames, done);
    EXPECT_TRUE(d && done(*d)) << "never " << what << "\n" << G().ErrTail();
    return d ? *d : json::object();
  }
  json WaitForMenu(const std::string& menu, int maxFrames = 400) {
    return WaitFor("reached " + menu, maxFrames, [&](const json& j) { return j["menu"] == menu; });
  }
  json WaitBuilt() {
    return WaitFor("built", 900, [](const json& j) { return Shown(j, "touchOverlay"); });
  }
  // Waits for the built board, shuffles it and waits for the hand-over.
  json ShuffleAndTakeOver() {
    WaitBuilt();
    EXPECT_TRUE(G().Send("press InitializeLevel.Shuffle"));
    return WaitFor("handed over", 3000, [](const json& j) { return j["isReady"].get<bool>(); });
  }
  // Sends every tile home (the skip's own homecoming) and waits for the complete screen.
  json SolveAndWaitForComplete() {
    EXPECT_TRUE(G().Send("call GameController.SkipLevelAction"));
    return WaitForMenu("LEVEL_COMPLETE");
  }
  // Settings, then the replay button, as a finger would.
  void ReplayTutorialFromSettings() {
    ASSERT_TRUE(G().Send("call MenuController.SettingPanelOpen"));
    ASSERT_TRUE(G().Send("wait 0.6"));
    ASSERT_TRUE(G().Send("press GameController.TutorialStartAgain"));
    auto d = G().Dump();
    ASSERT_TRUE(d) << G().ErrTail();
    ASSERT_EQ((*d)["texts"]["levelTitle"], "Tutorial No 1");
    ASSERT_EQ((*d)["prefs"]["settingBtnTutorial_Key"], 1);
  }

  TempDir data_, home_, io_;
  int runs_ = 0;
  std::optional<PipedGame> game_;
};

// Leaving a replay half-way, by each way out of a level, gives the tutorial keys back; the
// frontier level then unlocks the next and Next goes on to it.
TEST_F(RunnerPlayFaults, LeavingATutorialReplayEndsItAndTheFrontierMovesOn) {
  for (const char* leave : {"key back", "call MenuController.BtnHome", "call MenuController.BtnLevels"}) {
    SCOPED_TRACE(leave);
    TempDir data;
    std::vector<std::string> prefs = kTutorialDone;
    prefs.push_back("pref unlockedLevel 3");
    prefs.push_back("pref LevelCountKey 2");
    Boot(prefs, TESSARO_BINARY, data.Path());
    ReplayTutorialFromSettings();
    ASSERT_TRUE(G().Send(leave));
    auto left = G().Dump();
    ASSERT_TRUE(left);
    EXPECT_NE((*left)["menu"], "IN_GAME");
    EXPECT_EQ((*left)["prefs"]["M_Tutorial_Key"], 1);
    EXPECT_EQ((*left)["prefs"]["M_Tutorial_Lvl_Key"], 3);
    EXPECT_EQ((*left)["prefs"]["settingBtnTutorial_Key"], 0);

    // Whichever screen the player left to, play goes on at the frontier.
    ASSERT_TRUE(G().Send("call GameController.BtnPlay"));
    json board = ShuffleAndTakeOver();
    ASSERT_EQ(board["texts"]["levelTitle"], "Level 3");
    json done = SolveAndWaitForComplete();
    EXPECT_EQ(done["prefs"]["unlockedLevel"], 4);
    EXPECT_EQ(done["prefs"]["LevelCountKey"], 3);
    EXPECT_TRUE(Shown(done, "LvlComplete0"));
    ASSERT_TRUE(G().Send("press GameController.BtnNextLevel"));
    auto next = G().Dump();
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)["texts"]["levelTitle"], "Level 4");
    ASSERT_EQ(G().Finish(), 0) << G().ErrTail();
  }
}

// A replay cut short by quitting the game does not outlive the run.
TEST_F(RunnerPlayFaults, AReplayLeftByQuittingIsOverInTheNextRun) {
  std::vector<std::string> prefs = kTutorialDone;
  prefs.push_back("pref unlockedLevel 3");
  prefs.push_back("pref LevelCountKey 2");
  Boot(prefs);
  ReplayTutorialFromSettings();
  ASSERT_EQ(G().Finish(), 0) << G().ErrTail();

  Boot({});
  ASSERT_TRUE(G().Send("press GameController.BtnPlay"));
  json board = ShuffleAndTakeOver();
  ASSERT_EQ(board["texts"]["levelTitle"], "Level 3");
  EXPECT_EQ(board["prefs"]["settingBtnTutorial_Key"], 0);
  json done = SolveAndWaitForComplete();
  EXPECT_EQ(done["prefs"]["unlockedLevel"], 4);
  ASSERT_TRUE(G().Send("press GameController.BtnNextLevel"));
  auto next = G().Dump();
  ASSERT_TRUE(next);
  EXPECT_EQ((*next)["texts"]["levelTitle"], "Level 4") << "Next went back to the same level";
}

// A new player who opens the level list and presses level 1 plays level 1 itself.
TEST_F(RunnerPlayFaults, ALevelStartedByNumberBeforeTheTutorialPlaysAsItself) {
  Boot({});
  ASSERT_TRUE(G().Send("press MenuController.ChangeMenu 1"));
  ASSERT_TRUE(G().Send("wait 1"));
  ASSERT_TRUE(G().Send("press GameController.OnClicklevelFromLevelScreen 1"));
  json board = ShuffleAndTakeOver();
  ASSERT_EQ(board["texts"]["levelTitle"], "Level 1");
  EXPECT_EQ(board["prefs"].value("M_Tutorial_Key", 0), 0) << "the tutorial is still to come";
  const size_t tiles = board["tiles"].size();
  ASSERT_GE(tiles, 2u);
  EXPECT_GT(TilesAway(board), 0) << "handed over unscrambled";

  json done = SolveAndWaitForComplete();
  EXPECT_TRUE(Shown(done, "LvlComplete0")) << "the ordinary complete card";
  EXPECT_FALSE(Shown(done, "LvlComplete1"));
  EXPECT_FALSE(Shown(done, "LvlComplete2"));
  EXPECT_EQ(done["prefs"]["unlockedLevel"], 2);
  EXPECT_EQ(done["prefs"]["LevelCountKey"], 1);
  ASSERT_TRUE(G().Send("press GameController.BtnNextLevel"));
  auto next = G().Dump();
  ASSERT_TRUE(next);
  EXPECT_EQ((*next)["texts"]["levelTitle"], "Level 2");
}

// Presses on open levels while the level list's opening plays start them, the newly unlocked
// frontier level included; a locked level is still refused.
TEST_F(RunnerPlayFaults, OpenLevelsStartWhileTheLevelListOpens) {
  struct Case {
    int level;
    bool starts;
  };
  const Case cases[] = {{1, true}, {4, true}, {5, false}};
  std::vector<std::string> prefs = kTutorialDone;
  prefs.push_back("pref unlockedLevel 4");
  Boot(prefs);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ASSERT_TRUE(G().Send("call MenuController.ChangeMenu 1"));
    ASSERT_TRUE(G().Send("frames 3"));
    ASSERT_TRUE(G().Send("press GameController.OnClicklevelFromLevelScreen " + std::to_string(c.level)));
    auto d = G().Dump();
    ASSERT_TRUE(d) << G().ErrTail();
    if (c.starts) {
      EXPECT_EQ((*d)["menu"], "IN_GAME");
      EXPECT_EQ((*d)["texts"]["levelTitle"], "Level " + std::to_string(c.level));
      EXPECT_FALSE(Shown(*d, "messageBox")) << (*d)["texts"]["txtMessage"];
    } else {
      EXPECT_EQ((*d)["menu"], "LEVEL_SELECTION");
      EXPECT_TRUE(Shown(*d, "messageBox"));
      EXPECT_EQ((*d)["texts"]["txtMessage"], "Level 5 is locked!\nClear previous levels first.");
      ASSERT_TRUE(G().Send("call MenuController.CloseMessage"));
    }
  }
}

// The solving slide lands while the pause screen shows: resuming judges it.
TEST_F(RunnerPlayFaults, PausingDuringTheSolvingSlideKeepsTheSolve) {
  std::vector<std::string> prefs = kTutorialDone;
  Boot(prefs);
  ASSERT_TRUE(G().Send("press GameController.BtnPlay"));
  ShuffleAndTakeOver();
  ASSERT_TRUE(G().Send("call GameController.SkipLevelAction"));
  ASSERT_TRUE(G().Send("call MenuController.ChangeMenu 2"));
  json paused = WaitFor("landed while paused", 300, [](const json& j) { return !AnyTileMoving(j); });
  EXPECT_EQ(paused["menu"], "PAUSE");
  EXPECT_EQ(TilesAway(paused), 0);
  ASSERT_TRUE(G().Send("press MenuController.BtnResume"));
  json done = WaitForMenu("LEVEL_COMPLETE");
  EXPECT_EQ(done["prefs"]["unlockedLevel"], 2);
}

// A slide in flight when pause is pressed is charged on a move-limited level.
TEST_F(RunnerPlayFaults, ASlideLandingDuringThePauseCountsAgainstTheMoveLimit) {
  const int level = FirstLevelOfType(LevelType::MOVES);
  ASSERT_GT(level, 0);
  std::vector<std::string> prefs = kTutorialDone;
  prefs.push_back("pref unlockedLevel 101");
  Boot(prefs);
  ASSERT_TRUE(G().Send("call GameController.BtnStartLevel " + std::to_string(level) + " 0"));
  json board = ShuffleAndTakeOver();
  const int allowed = board["allowedMoves"].get<int>();
  const std::string label = NeighbourOfEmpty(board);
  ASSERT_NE(label, "");
  ASSERT_TRUE(G().Send("tap-tile " + label));
  ASSERT_TRUE(G().Send("call MenuController.ChangeMenu 2"));
  json paused = WaitFor("landed while paused", 300, [](const json& j) { return !AnyTileMoving(j); });
  ASSERT_EQ(paused["MoveCount"], 1);
  ASSERT_TRUE(G().Send("press MenuController.BtnResume"));
  auto resumed = G().Dump();
  ASSERT_TRUE(resumed);
  EXPECT_TRUE((*resumed)["isReady"].get<bool>());
  EXPECT_EQ((*resumed)["allowedMoves"], allowed - 1);
}

// The keypad slides the tile on a key's side of the empty cell, and Ctrl+Z slides it back as one
// more move, on a level without a move limit.
TEST_F(RunnerPlayFaults, AKeypadKeySlidesATileAndCtrlZTakesItBack) {
  const int level = FirstLevelOfType(LevelType::NONE, 3);
  ASSERT_GT(level, 0);
  std::vector<std::string> prefs = kTutorialDone;
  prefs.push_back("pref unlockedLevel 101");
  Boot(prefs);
  ASSERT_TRUE(G().Send("call GameController.BtnStartLevel " + std::to_string(level) + " 0"));
  json board = ShuffleAndTakeOver();
  const std::string label = NeighbourOfEmpty(board);
  ASSERT_NE(label, "");
  const json empty = board["hiddenField"];
  json from;
  for (const auto& t : board["tiles"])
    if (t["label"] == label) from = t["targetPos"];
  const double dx = from[0].get<double>() - empty[0].get<double>(), dy = from[1].get<double>() - empty[1].get<double>();
  // Rows lie 0.86 apart with y upwards; a row's neighbours are 1.0 to the side.
  const char* key = std::abs(dy) < 0.1 ? (dx < 0 ? "kp4" : "kp6")
                    : dy > 0           ? (dx < 0 ? "kp7" : "kp9")
                                       : (dx < 0 ? "kp1" : "kp3");
  ASSERT_TRUE(G().Send(std::string("key ") + key));
  json slid = WaitFor("slid", 300, [](const json& j) { return !AnyTileMoving(j); });
  EXPECT_EQ(slid["MoveCount"], 1);
  EXPECT_EQ(slid["hiddenField"], from) << key;
  ASSERT_TRUE(G().Send("key ctrl+z"));
  json back = WaitFor("slid back", 300, [](const json& j) { return !AnyTileMoving(j); });
  EXPECT_EQ(back["MoveCount"], 2);
  EXPECT_EQ(back["hiddenField"], empty);
}

// Leaving a solved level before its complete screen opens: the next level plays undisturbed.
TEST_F(RunnerPlayFaults, AStaleCompletionTimerDoesNotOpenOverTheNextLevel) {
  Boot(kTutorialDone);
  ASSERT_TRUE(G().Send("press GameController.BtnPlay"));
  ShuffleAndTakeOver();
  ASSERT_TRUE(G().Send("call GameController.SkipLevelAction"));
  json solved = WaitFor("solved", 300, [](const json& j) { return !j["isReady"].get<bool>(); });
  ASSERT_EQ(solved["menu"], "IN_GAME");
  ASSERT_TRUE(G().Send("key back"));
  ASSERT_TRUE(G().Send("wait 1"));  // the level list's opening
  ASSERT_TRUE(G().Send("press GameController.OnClicklevelFromLevelScreen 2"));
  ASSERT_TRUE(G().Send("wait 2"));
  auto d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["menu"], "IN_GAME");
  EXPECT_EQ((*d)["texts"]["levelTitle"], "Level 2");
  EXPECT_EQ((*d)["prefs"]["unlockedLevel"], 2);
  EXPECT_FALSE(Shown(*d, "coinsAnimation"));
}

// Leaving a lost level before the game-over screen opens: the next level plays undisturbed.
TEST_F(RunnerPlayFaults, AStaleGameOverTimerDoesNotOpenOverTheNextLevel) {
  const int level = FirstLevelOfType(LevelType::TIME);
  ASSERT_GT(level, 0);
  const boardlogic::LevelEntry* entry = boardlogic::EntryForLevel(level, boardlogic::kDefaultRandomLevels);
  std::vector<std::string> prefs = kTutorialDone;
  prefs.push_back("pref unlockedLevel 101");
  Boot(prefs);
  ASSERT_TRUE(G().Send("call GameController.BtnStartLevel " + std::to_string(level) + " 0"));
  ShuffleAndTakeOver();
  json lost = WaitFor("lost", static_cast<int>(entry->levelTime * 60) + 300,
                      [](const json& j) { return !j["isReady"].get<bool>(); });
  ASSERT_EQ(lost["menu"], "IN_GAME");
  ASSERT_TRUE(G().Send("key back"));
  ASSERT_TRUE(G().Send("call GameController.BtnStartLevel 1 0"));
  ASSERT_TRUE(G().Send("wait 2"));
  auto d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["menu"], "IN_GAME");
  EXPECT_FALSE(Shown(*d, "gameOver"));
}

// A replay started from the main menu, before any level, ends on the frontier level.
TEST_F(RunnerPlayFaults, AReplayFromTheMainMenuEndsOnTheFrontierLevel) {
  std::vector<std::string> prefs = kTutorialDone;
  prefs.push_back("pref unlockedLevel 4");
  Boot(prefs);
  ReplayTutorialFromSettings();
  for (int t = 1; t <= 2; ++t) {
    SCOPED_TRACE("tutorial level " + std::to_string(t));
    json board = ShuffleAndTakeOver();
    ASSERT_EQ(board["texts"]["levelTitle"], "Tutorial No " + std::to_string(t));
    SolveAndWaitForComplete();
    ASSERT_TRUE(G().Send("press GameController.BtnNextLevel"));
  }
  json board = WaitBuilt();
  EXPECT_EQ(board["texts"]["levelTitle"], "Level 4");
  EXPECT_EQ(board["lastLevel"], 4);
  EXPECT_FALSE(board["tiles"].empty());
  EXPECT_EQ(board["prefs"]["settingBtnTutorial_Key"], 0);
  EXPECT_EQ(board["prefs"]["M_Tutorial_Key"], 1);
}

// The bulb pressed while the shuffle runs: the shuffle still ends, and the next board's tiles
// show and take taps.
TEST_F(RunnerPlayFaults, HidingTheTilesDuringTheShuffleDoesNotFreezeIt) {
  Boot(kTutorialDone);
  ASSERT_TRUE(G().Send("press GameController.BtnPlay"));
  WaitBuilt();
  ASSERT_TRUE(G().Send("press InitializeLevel.Shuffle"));
  ASSERT_TRUE(G().Send("frames 3"));
  ASSERT_TRUE(G().Send("press InitializeLevel.HideTiles"));
  json ready = WaitFor("handed over", 1200, [](const json& j) { return j["isReady"].get<bool>(); });
  EXPECT_FALSE(AnyTileMoving(ready));
  for (const auto& t : ready["tiles"]) EXPECT_EQ(t["pos"], t["targetPos"]) << "tile " << t["label"];

  ASSERT_TRUE(G().Send("call GameController.BtnStartLevel 1 0"));
  json board = ShuffleAndTakeOver();
  const std::string label = NeighbourOfEmpty(board);
  ASSERT_NE(label, "");
  ASSERT_TRUE(G().Send("tap-tile " + label));
  auto d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["MoveCount"], 1) << "taps on the new board are taken";
}

// A level file that cannot be read: the player stays on the level list with the message.
TEST_F(RunnerPlayFaults, AnUnreadableLevelFileLeavesThePlayerWhereTheyWere) {
  int level = 0;
  for (int l = 1; l <= boardlogic::kDefaultMaxLevel && !level; ++l) {
    const boardlogic::LevelEntry* e = boardlogic::EntryForLevel(l, boardlogic::kDefaultRandomLevels);
    if (e && e->IsFileLevel()) level = l;
  }
  ASSERT_GT(level, 0);
  const boardlogic::LevelEntry* entry = boardlogic::EntryForLevel(level, boardlogic::kDefaultRandomLevels);
  // A copy of the game whose own resource folder, searched first, holds a broken file.
  TempDir install;
  fs::create_directories(install / "bin");
  fs::create_directories(install / "share/tessaro/levels");
  fs::copy_file(TESSARO_BINARY, install / "bin/tessaro");
  WriteBytes(install / ("share/tessaro/levels/" + std::to_string(entry->fileLevel)), "not a level\n");

  std::vector<std::string> prefs = kTutorialDone;
  prefs.push_back("pref unlockedLevel 101");
  Boot(prefs, install / "bin/tessaro");
  ASSERT_TRUE(G().Send("press MenuController.ChangeMenu 1"));
  ASSERT_TRUE(G().Send("wait 1"));
  auto before = G().Dump();
  ASSERT_TRUE(before);
  ASSERT_TRUE(G().Send("call GameController.BtnStartLevel " + std::to_string(level) + " 0"));
  ASSERT_TRUE(G().Send("frames 5"));
  auto d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["menu"], "LEVEL_SELECTION");
  EXPECT_TRUE(Shown(*d, "messageBox"));
  EXPECT_EQ((*d)["texts"]["txtMessage"], "This level could not be loaded.");
  EXPECT_EQ((*d)["texts"]["levelTitle"], (*before)["texts"]["levelTitle"]);
  EXPECT_EQ((*d)["lastLevel"], (*before)["lastLevel"]);
}

// The back key closes every panel shown over a screen, top-most first, before anything else.
TEST_F(RunnerPlayFaults, TheBackKeyClosesEveryPanelBeforeLeavingTheScreen) {
  struct Case {
    const char* name;
    std::vector<std::string> open;
    std::vector<std::string> closedInOrder;  // the panels shown, top-most first
  };
  const std::vector<Case> cases = {
      {"settings", {"press MenuController.SettingPanelOpen"}, {"settingsPanel"}},
      {"reset confirmation over the settings",
       {"press MenuController.SettingPanelOpen", "wait 0.6", "press ResetProgress.BtnResetProgress"},
       {"resetConfirmDialog", "settingsPanel"}},
      {"shop panel", {"press MenuController.ShopPanelOpen"}, {"shopPanel"}},
      {"shop sheet over the shop panel",
       {"press MenuController.ShopPanelOpen", "wait 0.6", "call MenuController.OpenShopPanelFinal"},
       {"shopSheet", "shopPanel"}},
      {"the free gift over the shop",
       {"press MenuController.ShopPanelOpen", "wait 0.6", "press GiftsController.OpenGiftsPanel"},
       {"giftsPanel", "shopPanel"}},
      {"free coins over the shop",
       {"press MenuController.ShopPanelOpen", "wait 0.6", "press GameController.BtnWatchAnAd"},
       {"watchAnAdPopup", "shopPanel"}},
  };
  Boot(kTutorialDone);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& line : c.open) ASSERT_TRUE(G().Send(line));
    ASSERT_TRUE(G().Send("wait 0.6"));
    auto d = G().Dump();
    ASSERT_TRUE(d) << G().ErrTail();
    for (const auto& panel : c.closedInOrder) ASSERT_TRUE(Shown(*d, panel)) << panel << " did not open";
    for (size_t i = 0; i < c.closedInOrder.size(); ++i) {
      ASSERT_TRUE(G().Send("key back"));
      ASSERT_TRUE(G().Send("wait 0.6"));
      d = G().Dump();
      ASSERT_TRUE(d) << "the game quit with " << c.closedInOrder[i] << " open\n" << G().ErrTail();
      EXPECT_EQ((*d)["menu"], "MAIN");
      EXPECT_FALSE(Shown(*d, c.closedInOrder[i])) << "the back key left " << c.closedInOrder[i] << " open";
      for (size_t k = i + 1; k < c.closedInOrder.size(); ++k)
        EXPECT_TRUE(Shown(*d, c.closedInOrder[k])) << c.closedInOrder[k] << " closed before the panel over it";
    }
  }
  // With nothing open the back key on the main menu asks first; its "Quit" ends the game.
  ASSERT_TRUE(G().Send("key back"));
  ASSERT_TRUE(G().Send("frames 2"));
  auto asked = G().Dump();
  ASSERT_TRUE(asked) << "the main menu's back key quit without asking\n" << G().ErrTail();
  EXPECT_TRUE(Shown(*asked, "quitDialog"));
  ASSERT_TRUE(G().Send("press GameController.BtnExit"));
  ASSERT_TRUE(G().Send("frames 2"));
  EXPECT_FALSE(G().Dump().has_value()) << "the question's Quit should end the game";
}

// The rate dialog opens with the complete screen; the back key closes it and nothing else.
TEST_F(RunnerPlayFaults, TheBackKeyClosesTheRateDialogOverTheCompleteScreen) {
  std::vector<std::string> prefs = kTutorialDone;
  prefs.push_back("pref playCount 2");  // this run is the third: the rate dialog is offered
  Boot(prefs);
  ASSERT_TRUE(G().Send("press GameController.BtnPlay"));
  ShuffleAndTakeOver();
  json done = SolveAndWaitForComplete();
  ASSERT_TRUE(Shown(done, "rateDialog"));
  ASSERT_TRUE(G().Send("key back"));
  auto d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_FALSE(Shown(*d, "rateDialog"));
  EXPECT_EQ((*d)["menu"], "LEVEL_COMPLETE");
}

// The idle hand shows only over a board in play: not before the shuffle, not under game over.
TEST_F(RunnerPlayFaults, TheIdleHandShowsOnlyOverABoardInPlay) {
  const int timed = FirstLevelOfType(LevelType::TIME);
  ASSERT_GT(timed, 0);
  const boardlogic::LevelEntry* entry = boardlogic::EntryForLevel(timed, boardlogic::kDefaultRandomLevels);
  std::vector<std::string> prefs = kTutorialDone;
  prefs.push_back("pref unlockedLevel 101");
  Boot(prefs);
  ASSERT_TRUE(G().Send("call GameController.BtnStartLevel 1 0"));
  ShuffleAndTakeOver();
  json idle = WaitFor("showed the idle hand", 600, [](const json& j) { return Shown(j, "idleHand"); });

  // The next board, built and waiting for its shuffle: no hand.
  ASSERT_TRUE(G().Send("call GameController.BtnStartLevel " + std::to_string(timed) + " 0"));
  json built = WaitBuilt();
  ASSERT_TRUE(G().Send("wait 6"));
  auto unshuffled = G().Dump();
  ASSERT_TRUE(unshuffled);
  EXPECT_FALSE(Shown(*unshuffled, "idleHand")) << "the hand points at a board not yet shuffled";

  // Left idle until the time runs out: the hand goes with the board.
  ASSERT_TRUE(G().Send("press InitializeLevel.Shuffle"));
  WaitFor("showed the idle hand", 900, [](const json& j) { return Shown(j, "idleHand"); });
  json over = WaitForMenu("GAME_OVER", static_cast<int>(entry->levelTime * 60) + 300);
  EXPECT_FALSE(Shown(over, "idleHand")) << "the hand stays over the game-over card";
}

// Paying for a skip before the shuffle says why nothing happens, and takes no coins.
TEST_F(RunnerPlayFaults, ASkipBeforeTheShuffleSaysWhy) {
  Boot(kTutorialDone);
  ASSERT_TRUE(G().Send("press GameController.BtnPlay"));
  json built = WaitBuilt();
  ASSERT_TRUE(G().Send("press GameController.BtnSkip"));
  ASSERT_TRUE(G().Send("wait 0.5"));
  ASSERT_TRUE(G().Send("press GameController.BtnUnlockLevel"));
  auto d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_TRUE(Shown(*d, "messageBox"));
  EXPECT_EQ((*d)["texts"]["txtMessage"], "Shuffle the board first,\nthen you can skip the level.");
  EXPECT_EQ((*d)["coins"], built["coins"]);
  EXPECT_EQ((*d)["menu"], "IN_GAME");
}

}  // namespace

// The playing screen counts the slides from the hand-over on, with the par beside the count once
// it is proven, and on a level with a move limit beside the moves left.
TEST_F(RunnerPlayFaults, ThePlayingScreenCountsTheSlidesBesideThePar) {
  struct Case {
    const char* kind;
    int level;
  };
  const Case cases[] = {{"no limit", FirstLevelOfType(LevelType::NONE)}, {"a move limit", FirstLevelOfType(LevelType::MOVES)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_GT(c.level, 0);
    TempDir data;
    std::vector<std::string> prefs = kTutorialDone;
    prefs.push_back("pref unlockedLevel " + std::to_string(c.level));
    Boot(prefs, TESSARO_BINARY, data.Path());
    ASSERT_TRUE(G().Send("press GameController.BtnPlay"));
    json built = WaitBuilt();
    EXPECT_EQ(built["texts"]["playMoves"], "") << "a count over the board before its shuffle";
    json ready = ShuffleAndTakeOver();
    EXPECT_EQ(ready["texts"]["playMoves"], "Moves 0");
    const std::string tile = NeighbourOfEmpty(ready);
    ASSERT_FALSE(tile.empty());
    ASSERT_TRUE(G().Send("tap-tile " + tile));
    json moved = WaitFor("the slide ended", 300, [](const json& j) { return !AnyTileMoving(j); });
    EXPECT_EQ(moved["MoveCount"], 1);
    EXPECT_EQ(moved["texts"]["playMoves"], "Moves 1");
    if (std::string(c.kind) == "a move limit") EXPECT_NE(moved["texts"]["levelTask1"], "") << "the moves left went";
    ASSERT_TRUE(G().Send("search"));
    auto proven = G().Dump();
    ASSERT_TRUE(proven) << G().ErrTail();
    ASSERT_FALSE((*proven)["par"].is_null()) << "no par proven for level " << c.level;
    EXPECT_EQ((*proven)["texts"]["parText"], "Par " + std::to_string((*proven)["par"].get<int>()));
    EXPECT_EQ((*proven)["texts"]["playMoves"], "Moves 1");
    G().Finish();
  }
}

// A paid skip ends on a card of its own, without the celebration; a level solved by hand next
// is celebrated again.
TEST_F(RunnerPlayFaults, APaidSkipGetsItsOwnCardWithoutConfetti) {
  std::vector<std::string> prefs = kTutorialDone;
  prefs.push_back("pref unlockedLevel 2");
  prefs.push_back("pref firstLoad 1");
  prefs.push_back("pref myCoins 2000");
  Boot(prefs);
  ASSERT_TRUE(G().Send("press GameController.BtnPlay"));
  ShuffleAndTakeOver();
  ASSERT_TRUE(G().Send("press GameController.BtnSkip"));
  ASSERT_TRUE(G().Send("wait 0.5"));
  ASSERT_TRUE(G().Send("press GameController.BtnUnlockLevel"));
  json skipped = WaitForMenu("LEVEL_COMPLETE", 900);
  ASSERT_TRUE(G().Send("frames 10"));
  skipped = *G().Dump();
  EXPECT_EQ(skipped["texts"]["completeTitle"], "Level skipped");
  EXPECT_EQ(skipped["texts"]["MovesCountText"], "The board was solved for you");
  EXPECT_FALSE(Shown(skipped, "confetti"));

  ASSERT_TRUE(G().Send("press GameController.BtnNextLevel"));
  json ready = ShuffleAndTakeOver();
  auto plan = G().Solve();
  ASSERT_TRUE(plan && (*plan)["taps"].is_array()) << G().ErrTail();
  for (const auto& label : (*plan)["taps"]) {
    ASSERT_TRUE(G().Send("tap-tile " + label.get<std::string>()));
    WaitFor("the slide ended", 300, [](const json& j) { return !AnyTileMoving(j); });
  }
  json solved = WaitForMenu("LEVEL_COMPLETE", 900);
  ASSERT_TRUE(G().Send("frames 10"));
  solved = *G().Dump();
  EXPECT_EQ(solved["texts"]["completeTitle"], "Level Complete!");
  EXPECT_TRUE(Shown(solved, "confetti"));
}
