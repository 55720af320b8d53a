// The engine's outside services: the simulated device clock, text resources, the operation
// registry, link opening, the record of played clips and the random source.
#include <filesystem>

#include "EngineTestSupport.h"
#include "platform/AudioSource.h"
#include "StoreTestSupport.h"

namespace {

// Drives the engine's services as a caller would and checks the answers, mostly from tables of
// inputs and expected results. The clock tests step an engine frame by frame, so time moves by
// exact amounts and not with the machine's own clock. The text resource, link and data folder
// tests work on temporary folders, redirected environment variables or refused requests. The
// registry tests copy the arguments they receive into local lists, which shows both whether a
// callback ran and with what. The constant below is 2017-01-01 00:00 UTC in Unix seconds, the zero
// point for the clock cases.
constexpr int64_t k2017 = DeviceClock::kEpoch2017;

// Sixty frames make one second and the reading rounds down. The frame counts add up across the
// steps: 0, 59, 60, 3660 and 3779 frames, and 3779 / 60 is 62.98, hence 1062.
TEST(SimulatedClock, AdvancesWithTheSimulatedFramesOnly) {
  Engine e;
  auto clock = std::make_unique<SimulatedClock>(k2017 + 1000, [&e] { return e.UnscaledTicks(); });
  // The engine takes ownership on the next line, so this raw pointer is valid only while the
  // engine keeps this clock.
  SimulatedClock* c = clock.get();
  e.SetClock(std::move(clock));
  const struct {
    int frames;  // run before the reading
    int64_t secondsSince2017;
  } steps[] = {{0, 1000}, {59, 1000}, {1, 1001}, {60 * 60, 1061}, {119, 1062}};
  for (auto s : steps) {
    Frames(e, s.frames);
    EXPECT_EQ(e.Clock().SecondsSince2017(), s.secondsSince2017) << "at frame " << e.FrameCount();
  }
  // Game time stopped does not stop the clock: it follows unscaled time.
  e.timeScale = 0;
  // 3779 + 61 = 3840 frames, exactly 64 seconds, which gives 1064 although game time stands still.
  Frames(e, 61);
  EXPECT_EQ(c->SecondsSince2017(), 1064);
}

TEST(SimulatedClock, SetMovesItAndItAdvancesFromThere) {
  Engine e;
  // These 1000 frames, over 16 seconds, would show up in the first reading if the clock did not
  // take the tick count at its creation as its start.
  Frames(e, 1000);
  SimulatedClock c(k2017, [&e] { return e.UnscaledTicks(); });
  EXPECT_EQ(c.SecondsSince2017(), 0) << "time before the clock was made does not count";
  // January and February 2017 have 31 + 28 = 59 days, so adding 59 days lands on 1 March, which is
  // day 60 because days of the year count from 1.
  c.Set(k2017 + 86400 * 59 + 12 * 3600);  // 2017-03-01 12:00 UTC
  EXPECT_EQ(c.SecondsSince2017(), 86400 * 59 + 12 * 3600);
  DateTime d = c.UtcNow();
  EXPECT_EQ(d.year, 2017);
  EXPECT_EQ(d.month, 3);
  EXPECT_EQ(d.day, 1);
  EXPECT_EQ(d.hour, 12);
  EXPECT_EQ(d.dayOfYear, 60);
  // 90 frames are 1.5 seconds, and the half second is dropped.
  Frames(e, 90);
  EXPECT_EQ(c.UtcNow().second, 1);
  // Setting the clock also discards the 1.5 seconds run since the last Set; otherwise this would
  // read -4. Times before 2017 come out negative.
  c.Set(k2017 - 5);
  EXPECT_EQ(c.SecondsSince2017(), -5);
}

// The seconds since 2017 keep only their low 32 bits, so the value wraps: 2147483647 is the
// largest, one second more gives the smallest negative number, and 4294967296 + 7 comes back as 7.
// The smallest value is written as a subtraction because 2147483648 does not fit an int literal.
TEST(DeviceClockValue, SecondsSince2017TruncatesToThirtyTwoBits) {
  const struct {
    int64_t unix;
    int32_t value;
  } cases[] = {{k2017, 0},
               {k2017 + 1, 1},
               {k2017 - 1, -1},
               {k2017 + 2147483647LL, 2147483647},
               {k2017 + 2147483648LL, -2147483647 - 1},
               {k2017 + 4294967296LL + 7, 7}};
  for (auto c : cases) {
    // The tick callback is left empty, so the reading must work without one and depend on the
    // given time alone.
    SimulatedClock clock(c.unix, {});
    EXPECT_EQ(clock.SecondsSince2017(), c.value) << c.unix;
  }
}

// Covers both sides of a leap day and of a year's end: 29 February is day 60 in 2020, 31 December
// is day 366 there but 365 in 2017, and the next second-of-midnight case starts again at day 1.
TEST(DeviceClockValue, DayOfYearAcrossLeapYears) {
  const struct {
    int64_t unix;
    int year, dayOfYear;
  } cases[] = {{k2017, 2017, 1},                       // 2017-01-01
               {k2017 + 364 * 86400, 2017, 365},       // 2017-12-31
               {1582934400, 2020, 60},                 // 2020-02-29
               {1609372800, 2020, 366},                // 2020-12-31
               {1609459200, 2021, 1}};                 // 2021-01-01
  for (auto c : cases) {
    DateTime d = DeviceClock::ToUtc(c.unix);
    EXPECT_EQ(d.year, c.year) << c.unix;
    EXPECT_EQ(d.dayOfYear, c.dayOfYear) << c.unix;
  }
}

// Gives each test a fresh resource root named res inside a temporary folder, leaving room beside
// the root for a file that must stay out of reach.
class TextResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "levels");
    WriteBytes(root_ / "levels/7.txt", "level seven");
    // Has no .txt ending, so it is found only if the loader also tries the name exactly as given.
    WriteBytes(root_ / "plain", "no extension");
    // A file just outside the root, which a climbing name would reach.
    WriteBytes(dir_ / "secret.txt", "outside");
  }
  // Must stay declared before root_, whose initializer builds its path from this folder; members
  // are initialized in declaration order.
  TempDir dir_;
  struct Root {
    std::string path;
    // Joins with a slash and returns a plain string, so the root can be used in paths the same way
    // as the temporary folder.
    std::string operator/(const std::string& n) const { return path + "/" + n; }
  } root_{dir_ / "res"};
};

// A name is tried both as it stands and with .txt added. A missing file and a folder both give an
// empty optional, not an empty string.
TEST_F(TextResourcesTest, LoadsByNameWithOrWithoutTheExtension) {
  TextResources r({root_.path});
  EXPECT_EQ(r.Load("levels/7"), "level seven");
  EXPECT_EQ(r.Load("levels/7.txt"), "level seven");
  EXPECT_EQ(r.Load("plain"), "no extension");
  EXPECT_EQ(r.Load("levels/8"), std::nullopt);
  EXPECT_EQ(r.Load("levels"), std::nullopt) << "a folder is not a resource";
}

TEST_F(TextResourcesTest, RefusesNamesThatClimbOutOrAreAbsolute) {
  TextResources r({root_.path});
  // Several of these lead to the existing secret.txt, for example levels/../../secret, which goes
  // down one level and up two. An empty result for them therefore means the name was refused, not
  // that the file was missing. The list also holds the empty name and levels/.., which names the
  // root folder itself.
  for (const std::string& name : std::vector<std::string>{"../secret", "../secret.txt", "levels/../../secret", "..", "", "/etc/passwd",
                           dir_ / "secret.txt", "levels/..", "./../secret"}) {
    SCOPED_TRACE("'" + name + "'");
    EXPECT_EQ(r.Load(name), std::nullopt);
  }
}

TEST_F(TextResourcesTest, SearchesTheRootsInOrder) {
  TempDir other;
  std::filesystem::create_directories(other / "levels");
  WriteBytes(other / "levels/7.txt", "shadowed");
  WriteBytes(other / "levels/9.txt", "only here");
  // levels/7 exists in both roots, and the first root listed must win. levels/9 exists only in the
  // second, so a miss in the first root must not end the search.
  TextResources r({root_.path, other.Path()});
  EXPECT_EQ(r.Load("levels/7"), "level seven");
  EXPECT_EQ(r.Load("levels/9"), "only here");
}

TEST(TextResourcesDefault, FindsTheShippedLevels) {
  // Built without roots, so it relies on the default search places. The test needs the shipped
  // level files to be reachable from where it runs.
  TextResources r;
  auto text = r.Load("levels/39");
  ASSERT_TRUE(text.has_value());
  EXPECT_FALSE(text->empty());
}

TEST(OperationsRegistry, CallsWithTheRightArityAndRefusesTheRest) {
  Operations ops;
  std::vector<std::vector<int>> got;
  // The span is copied into a vector because it only views the caller's arguments and could dangle
  // once the call is over.
  ops.Register("Game.None", 0, [&](std::span<const int> a) { got.emplace_back(a.begin(), a.end()); });
  ops.Register("Game.One", 1, [&](std::span<const int> a) { got.emplace_back(a.begin(), a.end()); });
  ops.Register("Game.Two", 2, [&](std::span<const int> a) { got.emplace_back(a.begin(), a.end()); });
  const struct {
    const char* name;
    std::vector<int> args;
    bool ok;
    const char* errorPart;
  } cases[] = {
      {"Game.None", {}, true, ""},
      {"Game.None", {1}, false, "takes 0 argument(s), got 1"},
      {"Game.One", {5}, true, ""},
      {"Game.One", {}, false, "takes 1 argument(s), got 0"},
      {"Game.One", {1, 2}, false, "takes 1 argument(s), got 2"},
      {"Game.Two", {5, 0}, true, ""},
      {"Game.Two", {5}, false, "takes 2 argument(s), got 1"},
      {"Game.Missing", {}, false, "unknown operation Game.Missing"},
      {"game.one", {1}, false, "unknown operation"},
  };
  // The list is cleared for each case, so a successful call must leave exactly one entry equal to
  // its arguments. The game.one case passes the right number of arguments, which leaves the
  // difference in letter case as the reason for its refusal.
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.args.size()) + " argument(s)");
    got.clear();
    std::string err;
    EXPECT_EQ(ops.Call(c.name, c.args, &err), c.ok);
    if (c.ok) {
      EXPECT_EQ(got, (std::vector<std::vector<int>>{c.args}));
      EXPECT_TRUE(err.empty());
    } else {
      EXPECT_TRUE(got.empty()) << "a refused call runs nothing";
      EXPECT_NE(err.find(c.errorPart), std::string::npos) << err;
    }
  }
  EXPECT_EQ(ops.Arity("Game.Two"), 2);
  // An unknown name gives -1, since 0 is a valid count for an operation without arguments.
  EXPECT_EQ(ops.Arity("Game.Missing"), -1);
  EXPECT_TRUE(ops.Has("Game.One"));
  EXPECT_EQ(ops.Names(), (std::vector<std::string>{"Game.None", "Game.One", "Game.Two"}));
  EXPECT_FALSE(ops.Call("Game.Missing", {})) << "no error text wanted is fine too";
}

// Callbacks with a location, an event text or an amount are called with words, each checked
// against its kind; numeric operations take words too, and buttons cannot reach word ones.
TEST(OperationsRegistry, CallsWithWordsCheckEachAgainstItsKind) {
  Operations ops;
  std::vector<std::vector<std::string>> words;
  std::vector<std::vector<int>> numbers;
  // The second argument holds one letter per word, so its length is also the arity: s takes any
  // text, i a whole number and n a finite number. The callbacks still receive the words as text
  // after the check.
  ops.RegisterWords("Net.Event", "s", [&](std::span<const std::string> w) { words.emplace_back(w.begin(), w.end()); });
  ops.RegisterWords("Net.Reward", "si", [&](std::span<const std::string> w) { words.emplace_back(w.begin(), w.end()); });
  ops.RegisterWords("Net.Amount", "ns", [&](std::span<const std::string> w) { words.emplace_back(w.begin(), w.end()); });
  ops.Register("Game.Two", 2, [&](std::span<const int> a) { numbers.emplace_back(a.begin(), a.end()); });
  const struct {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    const char* errorPart;
  } cases[] = {
      {"Net.Event", {"VIDEOBEGAN,REWARDAPPROVEDINFO"}, true, ""},
      {"Net.Event", {}, false, "takes 1 argument(s), got 0"},
      {"Net.Reward", {"Default", "10"}, true, ""},
      {"Net.Reward", {"Default", "-3"}, true, ""},
      {"Net.Reward", {"Default", "ten"}, false, "'ten' is not a whole number"},
      {"Net.Reward", {"Default", "99999999999"}, false, "not a whole number"},
      {"Net.Reward", {"Default", "1.5"}, false, "not a whole number"},
      {"Net.Amount", {"2.5", "coins"}, true, ""},
      {"Net.Amount", {"1e3", "coins"}, true, ""},
      {"Net.Amount", {"nan", "coins"}, false, "'nan' is not a number"},
      {"Net.Amount", {"inf", "coins"}, false, "not a number"},
      {"Net.Amount", {"2.5x", "coins"}, false, "not a number"},
      {"Game.Two", {"5", "0"}, true, ""},
      {"Game.Two", {"5", "x"}, false, "'x' is not a whole number"},
      {"Game.Two", {"5"}, false, "takes 2 argument(s), got 1"},
      {"Net.Missing", {"a"}, false, "unknown operation"},
  };
  // The table covers the edges of the kinds: 99999999999 is all digits but too large for a 32-bit
  // int, 1e3 passes as a number, nan and inf do not, and 2.5x fails because the whole word must
  // parse. A comma inside a word does not split it.
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.args.size()) + " word(s)");
    words.clear();
    numbers.clear();
    std::string err;
    EXPECT_EQ(ops.CallWords(c.name, c.args, &err), c.ok) << err;
    if (!c.ok) {
      EXPECT_TRUE(words.empty() && numbers.empty()) << "a refused call runs nothing";
      EXPECT_NE(err.find(c.errorPart), std::string::npos) << err;
    } else if (std::string(c.name) == "Game.Two") {
      // Registered with plain integers, so the words 5 and 0 must arrive converted, in the numeric
      // list and not in the word list.
      EXPECT_EQ(numbers, (std::vector<std::vector<int>>{{5, 0}}));
    } else {
      EXPECT_EQ(words, (std::vector<std::vector<std::string>>{c.args}));
    }
  }
  EXPECT_EQ(ops.Arity("Net.Reward"), 2);
  std::string err;
  // One argument matches the arity of Net.Event, so the refusal comes from the kind of argument
  // and not from the count.
  EXPECT_FALSE(ops.Call("Net.Event", std::vector<int>{1}, &err)) << "a button passes numbers only";
  EXPECT_NE(err.find("takes text arguments"), std::string::npos) << err;
  EXPECT_TRUE(words.empty());
}

TEST(DesktopLinks, OnlyWebLinksAreOpened) {
  DesktopAppServices app;
  for (const std::string& url : std::vector<std::string>{"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "ftp://example.org",
                          "; rm -rf ~", "HTTPS//missing-colon", ""}) {
    SCOPED_TRACE(url);
    // A new capture for each link, so a refusal logged for an earlier one cannot satisfy the
    // check.
    LogCapture log;
    app.OpenURL(url);
    EXPECT_TRUE(log.Contains("refused")) << log.All();
  }
}

// Every kind of services keeps the latest requests only, in the order they came.
TEST(AppServiceRequests, KeepTheLatestOnly) {
  AppServices plain;
  DesktopAppServices desktop;
  // Replaces the clipboard hook with one that just reports success, so sharing in this test does
  // not depend on a real clipboard.
  desktop.copyToClipboard = [](const std::string&) { return true; };
  for (AppServices* app : {&plain, static_cast<AppServices*>(&desktop)}) {
    // Enough to overflow the bound several times. With a bound of K there are 3K + 1 requests, and
    // the survivors are numbers 2K + 1 to 3K.
    const size_t n = AppServices::kKeptRequests * 3 + 1;
    for (size_t i = 0; i < n; ++i) {
      app->OpenURL("mailto:" + std::to_string(i));  // refused by the desktop: nothing starts
      app->Share("s", std::to_string(i));
    }
    ASSERT_EQ(app->openedUrls.size(), AppServices::kKeptRequests);
    ASSERT_EQ(app->shared.size(), AppServices::kKeptRequests);
    EXPECT_EQ(app->openedUrls.back(), "mailto:" + std::to_string(n - 1));
    EXPECT_EQ(app->openedUrls.front(), "mailto:" + std::to_string(n - AppServices::kKeptRequests));
    // A shared entry is stored as its two texts joined by a line break.
    EXPECT_EQ(app->shared.back(), "s\n" + std::to_string(n - 1));
  }
}

// The record of played clips keeps the newest, never more than its bound.
TEST(AudioSourcePlayed, KeepsTheLatestWithinItsBound) {
  AudioSource audio;
  // The extra 7 makes the run end away from a multiple of the bound, so the checks below also hold
  // partway through a refill.
  const size_t n = AudioSource::kPlayedKept * 3 + 7;
  for (size_t i = 0; i < n; ++i) {
    audio.PlayOneShot(std::to_string(i));
    ASSERT_LE(audio.played.size(), AudioSource::kPlayedKept) << "after " << i + 1;
  }
  // The record may drop old clips in batches, so its exact size is left open; it must still hold
  // at least half its bound.
  EXPECT_GE(audio.played.size(), AudioSource::kPlayedKept / 2);
  EXPECT_EQ(audio.played.back(), std::to_string(n - 1));
  // If the last clip is n - 1 and no clip was skipped, a record of size s has to start at n - s.
  EXPECT_EQ(audio.played.front(), std::to_string(n - audio.played.size())) << "in order, none skipped";
  audio.mute = true;
  audio.PlayOneShot("muted");
  EXPECT_EQ(audio.played.back(), std::to_string(n - 1)) << "muted plays are not recorded";
}

// Sources with equal seeds must agree draw by draw over mixed float and integer ranges. The float
// range may return its upper end, while the integer range excludes it: Range(3, 9) gives 3 to 8.
TEST(RandomSourceRanges, StayInsideAndRepeatWithTheSeed) {
  RandomSource a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 2000; ++i) {
    float fa = a.Range(-50.0f, 50.0f);
    EXPECT_EQ(fa, b.Range(-50.0f, 50.0f));
    differs = differs || fa != c.Range(-50.0f, 50.0f);
    ASSERT_GE(fa, -50.0f);
    ASSERT_LE(fa, 50.0f);
    int ia = a.Range(3, 9);
    EXPECT_EQ(ia, b.Range(3, 9));
    // The result is dropped on purpose; the draw keeps this source in step with the other two, so
    // the float comparison sets the same position of both sequences side by side.
    c.Range(3, 9);
    ASSERT_GE(ia, 3);
    ASSERT_LT(ia, 9);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its start";
  // A reversed range is treated like an empty one and gives its first argument.
  EXPECT_EQ(a.Range(5, 2), 5);
  // Seeding again must discard all state left by the thousands of draws above, so the next value
  // equals that of a new source.
  a.Seed(7);
  RandomSource fresh(7);
  EXPECT_EQ(a.Range(0, 1000000), fresh.Range(0, 1000000));
}

// An engine given no folder must never reach the player's real one (tests make many such
// engines); it gets a private temporary folder that goes with it.
TEST(EngineDataFolder, ABareEngineWorksInAPrivateFolderThatGoesWithIt) {
  TempDir player, home;
  // Both variables must be redirected before the engine is built, so that a default folder taken
  // from them would land in these empty folders and be noticed.
  ScopedEnv xdg("XDG_DATA_HOME", player.Path());
  ScopedEnv homeEnv("HOME", home.Path());
  std::string path;
  {
    Engine e;
    path = e.Folder().Path();
    EXPECT_NE(path, DataFolder::DefaultRoot());
    // Searching backwards from position 0 can match only at the very start, so a result other than
    // 0 means the path does not begin with that folder.
    EXPECT_NE(path.rfind(player.Path(), 0), 0u) << path << " lies in the player's data folder";
    EXPECT_NE(path.rfind(home.Path(), 0), 0u) << path << " lies in the home folder";
    ASSERT_TRUE(e.Folder().Ensure());
    // Leaves a file behind, so the removal checked after the block has to cope with a folder that
    // is not empty.
    ASSERT_TRUE(DataFolder::WriteAll(path + "/records.json", "{}"));
    Engine other;
    EXPECT_NE(other.Folder().Path(), path) << "each bare engine has its own folder";
  }
  EXPECT_FALSE(DataFolder::DirectoryExists(path)) << "the folder and its files go with the engine";
  EXPECT_TRUE(player.Names().empty());
  EXPECT_TRUE(home.Names().empty());
}

TEST(EngineDataFolder, AGivenFolderIsUsedAndKept) {
  TempDir dir;
  {
    Engine::Services s;
    // The engine owns this DataFolder object, but the directory itself belongs to the test and
    // must outlive the engine.
    s.folder = std::make_unique<DataFolder>(dir.Path());
    Engine e(std::move(s));
    EXPECT_EQ(e.Folder().Path(), dir.Path());
    ASSERT_TRUE(DataFolder::WriteAll(dir / "records.json", "{}"));
  }
  // Checked after the engine is gone: the file is still there, and the engine has added nothing of
  // its own.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"records.json"});
}

}  // namespace
