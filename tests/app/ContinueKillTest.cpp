// The game killed in the middle of a level: the next start offers to continue it, rebuilds the
// board that was played with its moves, time and broken stones, and solving it counts once as
// solving that level; a stored board that no play could have reached is refused.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PipedGame.h"
#include "RunnerPlayers.h"
#include "board/logic/LevelCatalogue.h"
#include "persistence/ContinueLevel.h"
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

// Taps each tile of the runner's solution and waits for it to land; the number of taps, or -1.
int SolveByTapping(PipedGame& g) {
  auto solved = g.Solve();
  if (!solved || !(*solved)["taps"].is_array()) return -1;
  const auto taps = (*solved)["taps"].get<std::vector<std::string>>();
  for (const std::string& t : taps)
    if (!g.Send("tap-tile " + t) || !Settled(g)) return -1;
  return static_cast<int>(taps.size());
}

// The level list and the level's button, as a player starts a level, then its shuffle.
std::optional<json> StartFromTheList(PipedGame& g, int level) {
  if (!g.Send("press MenuController.ChangeMenu 1") ||
      !g.Send("press GameController.OnClicklevelFromLevelScreen " + std::to_string(level)))
    return std::nullopt;
  auto d = g.FramesUntil(5, 900, [](const json& j) { return Shown(j, "touchOverlay"); });
  if (!d || !Shown(*d, "touchOverlay") || !g.Send("press InitializeLevel.Shuffle")) return std::nullopt;
  return Playing(g);
}

// A player on `level` makes four moves (two towards the solution, one slide there and back),
// after breaking the stones listed (by index in the stone list) with the hammer; then the game
// is killed. `played` is the last dump before the kill, `left` the slides still needed.
void PlayAndKill(const std::string& dataDir, const std::string& home, const std::string& err, int level,
                 const std::vector<int>& breakStones, json& played, size_t& left) {
  runner_test::SeedPlayerPastTutorials(dataDir, {{"unlockedLevel", level}, {"myCoins", 300}, {"stoneBreakers", 4}});
  PipedGame g(dataDir, home, err, 5);
  ASSERT_TRUE(g.Started());
  ASSERT_TRUE(ToMain(g)) << g.ErrTail();
  auto d = StartFromTheList(g, level);
  ASSERT_TRUE(d) << g.ErrTail();
  for (int k : breakStones) {
    const json at = (*d)["fixedTiles"][static_cast<size_t>(k)]["pos"];
    ASSERT_TRUE(g.Send("drag PowerUps.HammerBeginDrag " + std::to_string(at[0].get<double>()) + " " +
                       std::to_string(at[1].get<double>())));
    d = g.Dump();
    ASSERT_TRUE(d && (*d)["fixedTiles"][static_cast<size_t>(k)]["tag"] == "tile") << "stone " << k << " is not broken";
  }
  auto solved = g.Solve();
  ASSERT_TRUE(solved && (*solved)["taps"].is_array()) << g.ErrTail();
  auto taps = (*solved)["taps"].get<std::vector<std::string>>();
  ASSERT_GE(taps.size(), 3u) << "the shuffle left the board too close to solved for this test";
  left = taps.size() - 2;
  for (const std::string& t : {taps[0], taps[1], taps[2], taps[2]}) {
    ASSERT_TRUE(g.Send("tap-tile " + t));
    ASSERT_TRUE(Settled(g)) << g.ErrTail();
  }
  d = g.Dump();
  ASSERT_TRUE(d && (*d)["MoveCount"] == 4 && !(*d)["continue"].is_null()) << g.ErrTail();
  played = *d;
  g.Kill();
  EXPECT_EQ(g.Finish(), -1);
}

// The stones broken before the kill are broken on the continued board, the others whole, and
// the board plays on to its solve.
TEST(ContinueKill, StonesBrokenBeforeTheKillAreBrokenOnTheContinuedBoard) {
  constexpr int kLevel = 32;  // nine cells: six tiles and two stones
  const struct {
    const char* name;
    std::vector<int> broken;
  } cases[] = {{"the first stone", {0}}, {"the second stone", {1}}, {"both stones", {0, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir data, home, io;
    json played;
    size_t left = 0;
    ASSERT_NO_FATAL_FAILURE(PlayAndKill(data.Path(), home / "xdg", io / "err", kLevel, c.broken, played, left));
    ASSERT_EQ(played["fixedTiles"].size(), 2u);
    PipedGame g(data.Path(), home / "xdg", io / "err2", 6);
    ASSERT_TRUE(g.Started());
    auto d = ToMain(g);
    ASSERT_TRUE(d && Shown(*d, "continueButton")) << g.ErrTail();
    ASSERT_TRUE(g.Send("press GameController.BtnContinue"));
    d = Playing(g);
    ASSERT_TRUE(d) << g.ErrTail();
    for (size_t k = 0; k < 2; ++k) {
      const bool broken = std::find(c.broken.begin(), c.broken.end(), static_cast<int>(k)) != c.broken.end();
      EXPECT_EQ((*d)["fixedTiles"][k]["tag"], broken ? "tile" : "stone") << "stone " << k;
    }
    EXPECT_EQ(Arrangement(*d), Arrangement(played));
    EXPECT_EQ(SolveByTapping(g), static_cast<int>(left)) << g.ErrTail();
    d = g.FramesUntil(10, 600, [](const json& j) { return j["menu"] == "LEVEL_COMPLETE"; });
    ASSERT_TRUE(d && (*d)["menu"] == "LEVEL_COMPLETE") << g.ErrTail();
    EXPECT_EQ((*d)["moves"][kLevel - 1], static_cast<int>(4 + left));
  }
}

// A stored board is damaged as a disk would damage it, but written back whole, with its check,
// so only what a real play can reach tells it apart. A board refused when the game starts offers
// no continue; one refused when its level is built leaves that level's fresh board, and a solve
// of it records its own moves; a board in reach plays on, its moves counted.
TEST(ContinueKill, AStoredBoardNoPlayCouldHaveReachedIsRefused) {
  enum Outcome { kNoButton, kFreshBoard, kContinued };
  using Board = ContinueLevel::Board;
  const boardlogic::LevelEntry* timed = boardlogic::EntryForLevel(7, boardlogic::kDefaultRandomLevels);
  ASSERT_TRUE(timed && timed->levelType == LevelType::TIME);
  const int timeLimitMs = static_cast<int>(timed->levelTime * 1000);
  const struct {
    const char* name;
    int level;
    std::function<void(Board&)> damage;
    Outcome outcome;
  } cases[] = {
      {"moves at the counter's top", 3, [](Board& b) { b.moves = INT_MAX; }, kNoButton},
      {"moves just past any play", 3, [](Board& b) { b.moves = ContinueLevel::kMaxMoves + 2; }, kNoButton},
      {"negative moves", 3, [](Board& b) { b.moves = -2; }, kNoButton},
      {"no moves on a board that has moved", 3, [](Board& b) { b.moves = 0; }, kFreshBoard},
      {"fewer moves than pieces have moved", 3, [](Board& b) { b.moves = 1; }, kFreshBoard},
      {"moves of the wrong parity", 3, [](Board& b) { b.moves = 5; }, kFreshBoard},
      {"moves left on a level without a move limit", 3, [](Board& b) { b.movesLeft = 5; }, kFreshBoard},
      {"time left on a level without a time limit", 3, [](Board& b) { b.timeLeftMs = 5000; }, kFreshBoard},
      {"a start with two pieces in one cell", 3, [](Board& b) { b.start[1] = b.start[0]; }, kFreshBoard},
      {"a start with a piece in no cell", 3, [](Board& b) { b.start[0] = b.cells; }, kFreshBoard},
      {"more moves than were made, of the right parity", 3, [](Board& b) { b.moves = 6; }, kContinued},
      {"moves left past the level's", 8, [](Board& b) { b.movesLeft = 1000; }, kFreshBoard},
      {"no moves left", 8, [](Board& b) { b.movesLeft = 0; }, kFreshBoard},
      {"fewer moves than the limit has lost", 8, [](Board& b) { b.moves = 2; }, kFreshBoard},
      {"moves at the counter's top on a move limit", 8, [](Board& b) { b.moves = INT_MAX; }, kNoButton},
      {"more time than the level's", 7, [=](Board& b) { b.timeLeftMs = timeLimitMs + 1; }, kFreshBoard},
      {"time at the top of its range", 7, [](Board& b) { b.timeLeftMs = INT_MAX; }, kFreshBoard},
      {"no time left", 7, [](Board& b) { b.timeLeftMs = 0; }, kFreshBoard},
  };
  // One play and kill of each level, copied for each of its cases.
  std::map<int, std::unique_ptr<TempDir>> playedDirs;
  std::map<int, json> playedDumps;
  std::map<int, size_t> slidesLeft;
  TempDir home, io;
  for (const auto& c : cases) {
    if (playedDirs.count(c.level)) continue;
    playedDirs[c.level] = std::make_unique<TempDir>();
    ASSERT_NO_FATAL_FAILURE(PlayAndKill(playedDirs[c.level]->Path(), home / "xdg", io / "err", c.level, {},
                                        playedDumps[c.level], slidesLeft[c.level]));
  }
  // Each case in a function of its own, so that a failed one does not end the others.
  auto check = [&](const auto& c, size_t index) {
    SCOPED_TRACE(c.name);
    TempDir data;
    fs::copy(playedDirs[c.level]->Path(), data.Path(), fs::copy_options::recursive);
    {
      auto store = SqlitePreferenceStore::Open(data / "prefs.db");
      std::optional<Board> b = ContinueLevel::Read(*store);
      ASSERT_TRUE(b) << "the killed play left its board";
      c.damage(*b);
      ContinueLevel::Write(*store, *b);
    }
    const std::string err = io / ("err-" + std::to_string(index));
    PipedGame g(data.Path(), home / "xdg", err, 6);
    ASSERT_TRUE(g.Started());
    auto d = ToMain(g);
    ASSERT_TRUE(d) << g.ErrTail();
    if (c.outcome == kNoButton) {
      EXPECT_FALSE(Shown(*d, "continueButton"));
      EXPECT_TRUE((*d)["continue"].is_null());
      EXPECT_NE(ReadBytes(err).find("ContinueLevel: the stored board is dropped"), std::string::npos) << g.ErrTail();
      return;
    }
    ASSERT_TRUE(Shown(*d, "continueButton")) << "whole as far as the store can tell";
    ASSERT_TRUE(g.Send("press GameController.BtnContinue"));
    if (c.outcome == kContinued) {
      d = Playing(g);
      ASSERT_TRUE(d) << g.ErrTail();
      EXPECT_EQ(Arrangement(*d), Arrangement(playedDumps[c.level]));
      EXPECT_EQ((*d)["MoveCount"], 6);
      EXPECT_EQ(SolveByTapping(g), static_cast<int>(slidesLeft[c.level]));
      d = g.FramesUntil(10, 600, [](const json& j) { return j["menu"] == "LEVEL_COMPLETE"; });
      ASSERT_TRUE(d && (*d)["menu"] == "LEVEL_COMPLETE") << g.ErrTail();
      EXPECT_EQ((*d)["moves"][c.level - 1], static_cast<int>(6 + slidesLeft[c.level]));
      return;
    }
    // The stored board is judged once the level's board is built, on the frame after.
    d = g.FramesUntil(5, 900, [](const json& j) { return Shown(j, "touchOverlay") && j["continue"].is_null(); });
    ASSERT_TRUE(d && Shown(*d, "touchOverlay") && (*d)["continue"].is_null())
        << "the level's fresh board waits for its shuffle\n" << g.ErrTail();
    EXPECT_EQ((*d)["lastLevel"], c.level);
    EXPECT_EQ((*d)["MoveCount"], 0);
    EXPECT_NE(ReadBytes(err).find("ContinueLevel: the stored board of level " + std::to_string(c.level) + " is dropped"),
              std::string::npos)
        << g.ErrTail();
    // The fresh board, solved, records the moves made on it and nothing of the stored one.
    ASSERT_TRUE(g.Send("press InitializeLevel.Shuffle"));
    ASSERT_TRUE(Playing(g)) << g.ErrTail();
    const int taps = SolveByTapping(g);
    ASSERT_GT(taps, 0) << g.ErrTail();
    d = g.FramesUntil(10, 600, [](const json& j) { return j["menu"] == "LEVEL_COMPLETE"; });
    ASSERT_TRUE(d && (*d)["menu"] == "LEVEL_COMPLETE") << g.ErrTail();
    EXPECT_EQ((*d)["moves"][c.level - 1], taps);
    EXPECT_EQ((*d)["texts"]["MovesCountText"], "Your Moves: " + std::to_string(taps));
  };
  for (size_t i = 0; i < std::size(cases); ++i) check(cases[i], i);
}

}  // namespace
