// Test helper: the stored boards of three days (daily_boards.json), shared by the tests of the plan and of the game.
#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Loads the fixture into plain records, read and parsed anew on each call, whose fields a test
// compares one by one with a freshly made plan.
struct StoredDailyBoard {
  std::string date;
  int year = 0, month = 0, day = 0;
  int generator = 0, totalTiles = 0, factor = 0;
  std::vector<int> stones;
  std::vector<int> at;
  // The fewest slides that solve `at`; the plan's test expects the solver's par to equal it.
  int minimum = 0;
};

inline std::vector<StoredDailyBoard> StoredDailyBoards() {
  std::ifstream in(std::string(TESSARO_SOURCE_DIR) + "/tests/boardlogic/daily_boards.json");
  // A missing file or key throws here or below, so no partial list is returned.
  const nlohmann::json j = nlohmann::json::parse(in);
  std::vector<StoredDailyBoard> out;
  for (const auto& b : j.at("boards")) {
    StoredDailyBoard s;
    s.date = b.at("date").get<std::string>();
    // Fixed offsets need zero-padded year-month-day text: "2027-01-02" gives 2027, 1 and 2.
    s.year = std::stoi(s.date.substr(0, 4));
    s.month = std::stoi(s.date.substr(5, 2));
    s.day = std::stoi(s.date.substr(8, 2));
    s.generator = b.at("generator");
    s.totalTiles = b.at("totalTiles");
    s.factor = b.at("factor");
    s.stones = b.at("stones").get<std::vector<int>>();
    s.at = b.at("at").get<std::vector<int>>();
    s.minimum = b.at("minimum");
    out.push_back(std::move(s));
  }
  return out;
}
