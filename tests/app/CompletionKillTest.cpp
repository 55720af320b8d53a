// The game killed at random moments between the tap that solves a level and the level-complete
// screen, again and again on one data folder: afterwards every level shows its own best, and
// the completion's coins and unlock are both saved or both not.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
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

constexpr int kKills = 60;
constexpr int kLastLevel = 8;  // the folder starts again after this level: later boards are too big for the solver

void StartAgain(const std::string& dir) {
  fs::remove_all(dir);
  runner_test::SeedPlayerPastTutorials(dir, {{"myCoins", 500}});
}

bool AnyTileMoving(const json& d) {
  for (const auto& t : d["tiles"])
    if (t["isMoving"].get<bool>()) return true;
  return false;
}

std::optional<json> ToMain(PipedGame& g) {
  auto d = g.FramesUntil(10, 600, [](const json& j) { return j["menu"] == "MAIN"; });
  if (!d || (*d)["menu"] != "MAIN") return std::nullopt;
  return d;
}

// Bests as the dump lists them: level n at index n - 1, 0 for none.
std::vector<int> Bests(const json& d) { return d["moves"].get<std::vector<int>>(); }

TEST(CompletionKill, EveryLevelKeepsItsOwnBestWhenACompletionIsCutOff) {
  TempDir data, home, io;
  StartAgain(data.Path());
  std::mt19937 rng(20261223);

  // What the last round may have left behind.
  struct Pending {
    int level = 0, taps = 0, coins = 0, reward = 0;
    std::vector<int> bests;
  };
  std::optional<Pending> pending;
  int64_t windowMicros = 0;
  int completedBeforeKill = 0, cutOff = 0;

  int kills = 0;
  for (int round = 0;; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    PipedGame g(data.Path(), home / "xdg", io / "err", round + 1);
    ASSERT_TRUE(g.Started());
    auto d = ToMain(g);
    ASSERT_TRUE(d) << g.ErrTail();
    const int unlocked = (*d)["prefs"].value("unlockedLevel", 1);
    const int coins = (*d)["coins"].get<int>();
    const std::vector<int> bests = Bests(*d);

    if (pending) {
      const Pending& p = *pending;
      // The preferences of the completion: both or neither.
      ASSERT_TRUE(unlocked == p.level || unlocked == p.level + 1) << "unlocked " << unlocked;
      const bool committed = unlocked == p.level + 1;
      EXPECT_EQ(coins, p.coins + (committed ? p.reward : 0)) << "unlocked " << unlocked;
      committed ? ++completedBeforeKill : ++cutOff;
      // Every level before keeps its best; the solved level has its old best or the new one;
      // no level after it has one.
      for (size_t i = 0; i < bests.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const int before = i < p.bests.size() ? p.bests[i] : 0;
        if (level == p.level) {
          const bool better = before == 0 || p.taps < before;
          EXPECT_TRUE(bests[i] == before || (better && bests[i] == p.taps))
              << "level " << level << " shows " << bests[i] << ", was " << before << ", solved in " << p.taps;
        } else {
          EXPECT_EQ(bests[i], before) << "level " << level << " shows another level's best";
        }
      }
      EXPECT_GE(bests.size(), p.bests.size()) << "records were lost";
      pending.reset();
    }
    if (kills == kKills) break;

    if (windowMicros == 0) {
      // The game's own pace: the time from the solving tap to the level-complete screen
      // (2 seconds of game time) is a little under this.
      auto t0 = std::chrono::steady_clock::now();
      ASSERT_TRUE(g.Send("frames 150"));
      ASSERT_TRUE(g.Dump());
      windowMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    }

    if (unlocked > kLastLevel) {
      g.Finish();
      StartAgain(data.Path());
      continue;
    }
    ASSERT_TRUE(g.Send("call GameController.BtnPlay"));
    d = g.FramesUntil(5, 900, [](const json& j) { return Shown(j, "touchOverlay"); });
    ASSERT_TRUE(d && Shown(*d, "touchOverlay")) << g.ErrTail();
    ASSERT_EQ((*d)["lastLevel"], unlocked);
    ASSERT_TRUE(g.Send("press InitializeLevel.Shuffle"));
    d = g.FramesUntil(5, 1800, [](const json& j) { return j["isReady"].get<bool>(); });
    ASSERT_TRUE(d && (*d)["isReady"].get<bool>()) << g.ErrTail();
    auto solved = g.Solve();
    ASSERT_TRUE(solved && (*solved)["taps"].is_array()) << "level " << unlocked << " has no searchable solution";
    auto taps = std::optional<std::vector<std::string>>((*solved)["taps"].get<std::vector<std::string>>());
    ASSERT_FALSE(taps->empty());
    const int reward = (*d)["rewardCoins"].get<int>();
    for (size_t i = 0; i + 1 < taps->size(); ++i) {
      ASSERT_TRUE(g.Send("tap-tile " + (*taps)[i]));
      auto m = g.FramesUntil(2, 240, [](const json& j) { return !AnyTileMoving(j); });
      ASSERT_TRUE(m && !AnyTileMoving(*m)) << g.ErrTail();
    }
    pending = Pending{unlocked, static_cast<int>(taps->size()), coins, reward, bests};
    // The solving tap and the frames up to the level-complete screen, killed somewhere in them.
    ASSERT_TRUE(g.Send("tap-tile " + taps->back()));
    ASSERT_TRUE(g.Send("frames 150"));
    // Half the kills anywhere up to the screen, half near the completion itself, where the
    // slide ends and the preferences and the record are written.
    const int64_t span = round % 2 ? windowMicros : windowMicros / 8;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int64_t>(0, span)(rng)));
    g.Kill();
    ++kills;
    EXPECT_EQ(g.Finish(), -1) << "the game ended before it was killed";
  }
  std::cout << "[ kills    ] " << completedBeforeKill << " after the completion was saved, " << cutOff
            << " before\n";
}

}  // namespace
