// Players the runner tests start from: a store written before the game runs, and a start that
// takes today's calendar gift and waits for the main menu.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PipedGame.h"
#include "platform/DeviceClock.h"
#include "platform/SqlitePreferenceStore.h"

namespace runner_test {

// Writes the store of a player past the tutorials who has already rated the game, with `extra`
// keys over it, into `dir` (made when missing).
inline void SeedPlayerPastTutorials(const std::string& dir, const std::map<std::string, int>& extra) {
  std::filesystem::create_directories(dir);
  auto s = SqlitePreferenceStore::Open(dir + "/prefs.db");
  std::map<std::string, int> keys{{"M_Tutorial_Key", 1},   {"M_Tutorial_Lvl_Key", 3}, {"First_Time_Tutorial_Complete_Key", 1},
                                  {"firstLoad", 1},        {"bulbtutorial_Key", 1},   {"rated", 1}};
  for (const auto& [k, v] : extra) keys[k] = v;
  for (const auto& [k, v] : keys) s->SetInt(k, v);
}

// Takes today's calendar gift, so that the calendar does not open over the screens under test,
// sends `prefs` before the main scene starts, and waits for the main menu.
inline ::testing::AssertionResult BootToMainMenu(PipedGame& g, const std::vector<std::string>& prefs) {
  if (!g.Started()) return ::testing::AssertionFailure() << "the game did not start";
  if (!g.Send("pref DailyGiftCollect_Time_Key " + std::to_string(SystemClock().SecondsSince2017())))
    return ::testing::AssertionFailure() << "the game stopped reading\n" << g.ErrTail();
  for (const auto& p : prefs)
    if (!g.Send(p)) return ::testing::AssertionFailure() << "the game stopped reading at '" << p << "'\n" << g.ErrTail();
  auto d = g.FramesUntil(10, 400, [](const nlohmann::json& j) { return j["menu"] == "MAIN"; });
  if (!d || (*d)["menu"] != "MAIN") return ::testing::AssertionFailure() << "never reached the main menu\n" << g.ErrTail();
  return ::testing::AssertionSuccess();
}

}  // namespace runner_test
