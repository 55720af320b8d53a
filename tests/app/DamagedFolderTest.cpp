// A returning player's data folder, damaged in the ways a bad day damages it, run through the
// real binary twice: progress is what it was (or what the run legitimately did), never shifted,
// truncated or deleted; a second copy of the game on the same folder is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PipedGame.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;
using runner_test::PipedGame;
namespace fs = std::filesystem;

const char* const kRecords = "LevelSaves/levelData.json";
const char* const kNoSave = "Progress can't be saved: a file in the data folder can't be written.";

std::string Rec(int level, int moves) {
  return R"({"level":)" + std::to_string(level) + R"(,"_attributes":[{"Key":"Moves","Value":")" + std::to_string(moves) +
         R"("}]})";
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
  return s;
}

const std::vector<int> kBests = {14, 9, 23, 7, 11};

std::string BestsFile() {
  std::vector<std::string> lines;
  for (size_t i = 0; i < kBests.size(); ++i) lines.push_back(Rec(static_cast<int>(i) + 1, kBests[i]));
  return Lines(lines);
}

// A player past the tutorial with levels 1 to 5 solved, 345 coins and a best for each level.
std::map<std::string, int> Player() {
  return {{"myCoins", 345},        {"unlockedLevel", 6},   {"LevelCountKey", 5},
          {"FileCheckKey", 1},     {"WriteFileFirstTime", 1}, {"M_Tutorial_Key", 1},
          {"M_Tutorial_Lvl_Key", 3}, {"First_Time_Tutorial_Complete_Key", 1}, {"firstLoad", 1},
          {"bulbtutorial_Key", 1}, {"playCount", 4}};
}

void WriteStore(const std::string& dir, const std::map<std::string, int>& prefs) {
  auto s = SqlitePreferenceStore::Open(dir + "/prefs.db");
  ASSERT_EQ(s->Origin() == StoreOrigin::kUnavailable, false);
  for (auto& [k, v] : prefs) s->SetInt(k, v);
}

class DamagedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data_ / "LevelSaves");
    WriteStore(data_.Path(), Player());
    WriteBytes(data_ / kRecords, BestsFile());
  }

  // One run of the game to its main menu; the dump there, or nullopt when it never got there.
  std::optional<json> RunToMain(int* exitCode = nullptr) {
    PipedGame g(data_.Path(), home_ / "xdg", io_ / "err", 3);
    if (!g.Started()) return std::nullopt;
    auto d = g.FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
    // A few frames more: a warning is shown once every behaviour has started.
    if (d && g.Send("frames 5")) d = g.Dump();
    err_ = g.ErrTail();
    int rc = g.Finish();
    if (exitCode) *exitCode = rc;
    if (!d || (*d)["menu"] != "MAIN") return std::nullopt;
    return d;
  }

  std::string Path(const char* name) const { return data_ / name; }

  TempDir data_, home_, io_;
  std::string err_;
};

struct Expect {
  int coins;
  int unlocked;
  std::vector<int> moves;
  bool told;  // the message box says progress cannot be saved
};

struct Case {
  const char* name;
  std::function<void(DamagedFolder&, const std::string& dir)> damage;
  Expect first;
  // Undoes the damage before the second run (or leaves it), then what the second run shows.
  std::function<void(const std::string& dir)> repair;
  Expect second;
  std::string recordsAfter;  // the records file after both runs; empty: untouched
  const char* logged;        // part of the debug log of the first run
};

void Check(const json& d, const Expect& e, const std::string& err) {
  EXPECT_EQ(d["coins"], e.coins) << err;
  EXPECT_EQ(d["prefs"].value("unlockedLevel", 1), e.unlocked) << err;
  EXPECT_EQ(d["moves"], json(e.moves)) << err;
  bool told = d["texts"].value("txtMessage", "") == kNoSave;
  EXPECT_EQ(told, e.told) << d["texts"].dump() << "\n" << err;
}

TEST_F(DamagedFolder, EachDamageGivesASafeOutcomeOverTwoRuns) {
  const Expect kept{345, 6, kBests, false};
  const auto moveStoreAway = [](const std::string& dir) { fs::rename(dir + "/prefs.db", dir + "/kept.db"); };
  const auto putStoreBack = [](const std::string& dir) {
    fs::remove_all(dir + "/prefs.db");
    fs::rename(dir + "/kept.db", dir + "/prefs.db");
  };
  const auto records = [](const std::string& text) {
    return [text](DamagedFolder&, const std::string& dir) { WriteBytes(dir + "/" + kRecords, text); };
  };
  const auto prefs = [](std::map<std::string, int> values) {
    return [values](DamagedFolder&, const std::string& dir) {
      auto s = SqlitePreferenceStore::Open(dir + "/prefs.db");
      for (auto& [k, v] : values) s->SetInt(k, v);
    };
  };
  const auto none = [](const std::string&) {};
  // A store that could not be used starts as a first run in memory: 100 coins, the tutorial.
  const Expect inMemory{100, 1, kBests, true};
  const std::vector<int> noBests;
  const std::string badLine = Lines({Rec(1, 14), Rec(2, 9), "{oops", Rec(4, 7), Rec(5, 11)});
  const std::string negative = Lines(
      {Rec(1, 14), R"({"level":2,"_attributes":[{"Key":"Moves","Value":"-5"}]})", Rec(3, 23), Rec(4, 7), Rec(5, 11)});
  const Case cases[] = {
      {"intact", [](DamagedFolder&, const std::string&) {}, kept, none, kept, "", ""},
      {"a folder where the store was",
       [&](DamagedFolder&, const std::string& dir) {
         moveStoreAway(dir);
         fs::create_directory(dir + "/prefs.db");
       },
       inMemory, putStoreBack, kept, "", "a folder"},
      {"a named pipe where the store was",
       [&](DamagedFolder&, const std::string& dir) {
         moveStoreAway(dir);
         ASSERT_EQ(mkfifo((dir + "/prefs.db").c_str(), 0644), 0);
       },
       inMemory, putStoreBack, kept, "", "a named pipe"},
      {"a damaged store is moved aside and the records stay",
       [](DamagedFolder&, const std::string& dir) { WriteBytes(dir + "/prefs.db", "this is not a database"); },
       {100, 1, kBests, false}, none, {100, 1, kBests, false}, "", "moved it"},
      {"an empty store file is a lost store, not a new one",
       [](DamagedFolder&, const std::string& dir) { WriteBytes(dir + "/prefs.db", ""); }, {100, 1, kBests, false},
       none, {100, 1, kBests, false}, "", "empty file"},
      {"a store removed by hand is new: its records go with it, as after a reset",
       [](DamagedFolder&, const std::string& dir) { fs::remove(dir + "/prefs.db"); }, {100, 1, noBests, false}, none,
       {100, 1, noBests, false}, "\x01", "File Deleted"},
      {"a named pipe where the records were",
       [](DamagedFolder&, const std::string& dir) {
         fs::rename(dir + "/" + kRecords, dir + "/records.kept");
         ASSERT_EQ(mkfifo((dir + "/" + kRecords).c_str(), 0644), 0);
       },
       {345, 6, noBests, true},
       [](const std::string& dir) {
         fs::remove(dir + "/" + kRecords);
         fs::rename(dir + "/records.kept", dir + "/" + kRecords);
       },
       kept, "", "a named pipe"},
      {"a link where the records were is not written through",
       [](DamagedFolder&, const std::string& dir) {
         fs::rename(dir + "/" + kRecords, dir + "/records.kept");
         fs::create_symlink(dir + "/records.kept", dir + "/" + kRecords);
       },
       {345, 6, noBests, true},
       [](const std::string& dir) {
         fs::remove(dir + "/" + kRecords);
         fs::rename(dir + "/records.kept", dir + "/" + kRecords);
       },
       kept, "", "a symbolic link"},
      {"one bad record costs only its own level", records(badLine), {345, 6, {14, 9, 0, 7, 11}, false}, none,
       {345, 6, {14, 9, 0, 7, 11}, false}, badLine, "record 3"},
      {"a negative best is no best", records(negative), {345, 6, {14, 0, 23, 7, 11}, false}, none,
       {345, 6, {14, 0, 23, 7, 11}, false}, negative, "at least 1"},
      {"a count above the records (a completion cut off before its record)", prefs({{"LevelCountKey", 6}}), kept, none,
       kept, "", "follows the file"},
      {"a count below the records (a failed preference write)", prefs({{"LevelCountKey", 3}, {"WriteFileFirstTime", 0}}),
       kept, none, kept, "", "follows the file"},
      {"values out of range are clamped",
       prefs({{"myCoins", INT_MAX}, {"unlockedLevel", -122}, {"playCount", INT_MAX}}), {1000000000, 1, kBests, false},
       none, {1000000000, 1, kBests, false}, "", "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    fs::remove_all(data_.Path());
    SetUp();
    c.damage(*this, data_.Path());
    auto first = RunToMain();
    ASSERT_TRUE(first) << "the first run never reached the menu\n" << err_;
    Check(*first, c.first, err_);
    if (*c.logged) EXPECT_NE(ReadBytes(io_ / "err").find(c.logged), std::string::npos) << err_;
    c.repair(data_.Path());
    auto second = RunToMain();
    ASSERT_TRUE(second) << "the second run never reached the menu\n" << err_;
    Check(*second, c.second, err_);
    if (fs::is_regular_file(fs::symlink_status(data_ / kRecords))) {
      const std::string expected = c.recordsAfter == "\x01" ? "" : c.recordsAfter.empty() ? BestsFile() : c.recordsAfter;
      EXPECT_EQ(ReadBytes(data_ / kRecords), expected);
    }
  }
}

// The playCount counter at its top holds there rather than wrapping to a negative count.
TEST_F(DamagedFolder, ACounterAtItsTopStaysThere) {
  {
    auto s = SqlitePreferenceStore::Open(Path("prefs.db"));
    s->SetInt("playCount", INT_MAX);
  }
  auto d = RunToMain();
  ASSERT_TRUE(d) << err_;
  EXPECT_EQ((*d)["prefs"]["playCount"], INT_MAX);
}

// A second copy on the same folder is refused at once and changes nothing; the first copy
// goes on as if nothing happened.
TEST_F(DamagedFolder, ASecondCopyOnTheSameFolderIsRefused) {
  PipedGame first(data_.Path(), home_ / "xdg", io_ / "err1", 3);
  ASSERT_TRUE(first.Started());
  auto d = first.FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
  ASSERT_TRUE(d && (*d)["menu"] == "MAIN") << first.ErrTail();

  PipedGame second(data_.Path(), home_ / "xdg", io_ / "err2", 4);
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.Finish(), 1);
  EXPECT_NE(ReadBytes(io_ / "err2").find("another copy of the game is already using the data folder"),
            std::string::npos)
      << ReadBytes(io_ / "err2");
  EXPECT_EQ(ReadBytes(data_ / kRecords), BestsFile());

  ASSERT_TRUE(first.Send("pref myCoins 400"));
  auto after = first.Dump();
  ASSERT_TRUE(after) << first.ErrTail();
  EXPECT_EQ((*after)["prefs"]["myCoins"], 400);
  EXPECT_EQ((*after)["moves"], json(kBests));
  EXPECT_EQ(first.Finish(), 0);

  // Once the first copy is gone, the folder is free again.
  auto again = RunToMain();
  ASSERT_TRUE(again) << err_;
  EXPECT_EQ((*again)["prefs"]["myCoins"], 400);
}

}  // namespace
