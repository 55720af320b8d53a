// The records file of best moves: its exact format, loads of good and damaged files, edits,
// and an edit killed at any moment.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "FlowFixture.h"

namespace {

using flow::World;

using flow::Rec;
// The path is relative: the tests join it to a world's own data folder, and worlds are given
// starting contents for the records by using it as a key.
const char* const kPath = flow::kRecordsPath;

// Puts a line feed between records and none after the last, which is the form the game is expected
// to write. Two records a and b give "a\nb"; one record gives just itself, and an empty list gives
// an empty string.
std::string Lines(const std::vector<std::string>& records) {
  std::string s;
  for (size_t i = 0; i < records.size(); ++i) s += (i ? "\n" : "") + records[i];
  return s;
}

// A store that has seen records before: the file is loaded at start-up.
std::map<std::string, int> Stored(int count) {
  // Only the stored count varies. It is independent of the file's contents, so a test can make the
  // two disagree and see which one the loader believes.
  return {{"FileCheckKey", 1}, {"WriteFileFirstTime", 1}, {"LevelCountKey", count}, {"M_Tutorial_Key", 1}};
}

// With nothing stored, start-up must leave a real but empty file behind, not a missing one, and
// mark the check as done in FileCheckKey. The log is printed on failure because it tells which
// start-up branch ran.
TEST(FlowRecords, FirstRunCreatesAnEmptyFileAndLoadsNothing) {
  LogCapture log;
  World w;
  EXPECT_TRUE(DataFolder::FileExists(w.dir / kPath));
  EXPECT_EQ(ReadBytes(w.dir / kPath), "");
  EXPECT_TRUE(w.gc->moves.empty());
  EXPECT_EQ(w.Prefs().GetInt("FileCheckKey"), 1);
  EXPECT_TRUE(log.Contains("File Created")) << log.All();
}

// Records are separated, not terminated: the line feed belongs to the record that follows it. Byte
// comparison after each save catches a separator written too early, which would push level 1 off
// the first line.
TEST(FlowRecords, FirstRecordHasNoLineFeedBeforeItTheSecondHasOne) {
  LogCapture log;
  World w;
  // The count is raised by hand ahead of the save, so SaveLevel runs here with a stored count that
  // already includes the level being recorded.
  w.Prefs().SetInt("LevelCountKey", 1);
  w.records->SaveLevel(14, 1);
  EXPECT_EQ(ReadBytes(w.dir / kPath), Rec(1, 14));
  EXPECT_EQ(w.Prefs().GetInt("WriteFileFirstTime"), 1);
  w.Prefs().SetInt("LevelCountKey", 2);
  w.records->SaveLevel(9, 2);
  EXPECT_EQ(ReadBytes(w.dir / kPath), Rec(1, 14) + "\n" + Rec(2, 9));
  EXPECT_EQ(w.gc->moves, (std::vector<int>{14, 9}));
}

TEST(FlowRecords, StoredFlagWithoutContentStillWritesNoLeadingLineFeed) {
  // The file was lost while the store kept its flag: the new first record must still load.
  LogCapture log;
  World w(Stored(0));
  w.Prefs().SetInt("LevelCountKey", 1);
  w.records->SaveLevel(5, 1);
  EXPECT_EQ(ReadBytes(w.dir / kPath), Rec(1, 5));
  EXPECT_EQ(w.gc->moves, (std::vector<int>{5}));
}

// A record always lands on its level's own line, whatever the file held before.
TEST(FlowRecords, SaveLevelPutsTheBestOnTheLevelsOwnLine) {
  // The table pins the layout rule that line n belongs to level n. Saving 5 moves for level 4 when
  // only level 1 exists adds lines for levels 2 and 3 without a best, so the moves become 14, 0,
  // 0, 5. An existing best changes only for a lower number: 12 against 9 leaves the line alone, 7
  // replaces it. When a level is named twice the lower of its bests counts, so 10 against 12 and 9
  // does not even tidy the duplicate away.
  struct Case {
    const char* name;
    std::string file;
    int steps, level;
    std::string expectedFile;
    std::vector<int> expectedMoves;
  };
  // A placeholder is a valid record that names its level but has an empty attribute list. It loads
  // as 0, the value that stands for no best.
  const std::string noBest2 = R"({"level":2,"_attributes":[]})", noBest3 = R"({"level":3,"_attributes":[]})";
  const Case cases[] = {
      {"the next line", Rec(1, 14), 5, 2, Lines({Rec(1, 14), Rec(2, 5)}), {14, 5}},
      {"after a final line feed", Rec(1, 14) + "\n", 5, 2, Lines({Rec(1, 14), Rec(2, 5)}), {14, 5}},
      {"a gap is held by lines of no best", Rec(1, 14), 5, 4, Lines({Rec(1, 14), noBest2, noBest3, Rec(4, 5)}),
       {14, 0, 0, 5}},
      {"a lower best on the line stays", Lines({Rec(1, 14), Rec(2, 9)}), 12, 2, Lines({Rec(1, 14), Rec(2, 9)}), {14, 9}},
      {"a higher best on the line is replaced", Lines({Rec(1, 14), Rec(2, 9), Rec(3, 4)}), 7, 2,
       Lines({Rec(1, 14), Rec(2, 7), Rec(3, 4)}), {14, 7, 4}},
      {"a line of no best takes the best", Lines({Rec(1, 14), noBest2}), 8, 2, Lines({Rec(1, 14), Rec(2, 8)}), {14, 8}},
      {"a damaged line takes the best", Lines({Rec(1, 14), "{bad", Rec(3, 2)}), 8, 2,
       Lines({Rec(1, 14), Rec(2, 8), Rec(3, 2)}), {14, 8, 2}},
      {"no moves holds the line with no best", Rec(1, 14), 0, 2, Lines({Rec(1, 14), noBest2}), {14, 0}},
      {"no moves keeps the line's best", Lines({Rec(1, 14), Rec(2, 9)}), 0, 2, Lines({Rec(1, 14), Rec(2, 9)}), {14, 9}},
      {"level 0 is refused", Rec(1, 14), 5, 0, Rec(1, 14), {14}},
      {"a level past the last is refused", Rec(1, 14), 5, 101, Rec(1, 14), {14}},
      {"an inserted line goes when the next record is written", Lines({Rec(1, 14), "{junk", Rec(2, 9)}), 5, 3,
       Lines({Rec(1, 14), Rec(2, 9), Rec(3, 5)}), {14, 9, 5}},
      {"a duplicated line goes when the next record is written", Lines({Rec(1, 14), Rec(1, 14), Rec(2, 9)}), 5, 3,
       Lines({Rec(1, 14), Rec(2, 9), Rec(3, 5)}), {14, 9, 5}},
      {"records out of order are put in order", Lines({Rec(2, 9), Rec(1, 14)}), 5, 4,
       Lines({Rec(1, 14), Rec(2, 9), noBest3, Rec(4, 5)}), {14, 9, 0, 5}},
      {"a better best for a level named twice", Lines({Rec(1, 14), Rec(2, 12), Rec(2, 9)}), 7, 2,
       Lines({Rec(1, 14), Rec(2, 7)}), {14, 7}},
      {"a worse best for a level named twice writes nothing", Lines({Rec(1, 14), Rec(2, 12), Rec(2, 9)}), 10, 2,
       Lines({Rec(1, 14), Rec(2, 12), Rec(2, 9)}), {14, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // The stored count is 1 in every case, even where the file has more records, so the final
    // count check passes only if the count is taken from the file.
    World w(Stored(1), {{kPath, c.file}});
    w.records->SaveLevel(c.steps, c.level);
    EXPECT_EQ(ReadBytes(w.dir / kPath), c.expectedFile);
    EXPECT_EQ(w.gc->moves, c.expectedMoves);
    EXPECT_EQ(w.Prefs().GetInt("LevelCountKey"), static_cast<int>(c.expectedMoves.size()));
  }
}

// A named pipe, a folder or a link in the records file's place is never opened, so nothing
// blocks, nothing is written through a link, and the best moves are simply off.
TEST(FlowRecords, ARecordsFileThatIsNotARegularFileTurnsRecordsOff) {
  // The maker receives the path where the records file would be and a second folder outside the
  // world, which only the link case uses as the place for its target.
  struct Case {
    const char* name;
    std::function<void(const std::string& path, const std::string& dir)> make;
    const char* logged;
  };
  const Case cases[] = {
      {"named pipe", [](const std::string& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "a named pipe"},
      {"folder", [](const std::string& p, const std::string&) { std::filesystem::create_directory(p); }, "a folder"},
      {"link to a file elsewhere",
       [](const std::string& p, const std::string& dir) {
         // The target holds a valid record on purpose. If the link were followed, the loaded moves
         // would show a best of 3 instead of staying empty.
         WriteBytes(dir + "/elsewhere", Rec(1, 3));
         std::filesystem::create_symlink(dir + "/elsewhere", p);
       },
       "a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir outside;
    LogCapture log;
    // The extra entry puts something in LevelSaves, so the folder exists when the maker creates
    // its pipe, folder or link there; none of those calls creates a parent folder.
    World w(Stored(1), {{"LevelSaves/keep", ""}}, 7, [&](const std::string& dir) { c.make(dir + "/" + kPath, outside.Path()); });
    EXPECT_TRUE(log.Contains(c.logged)) << log.All();
    EXPECT_TRUE(w.gc->moves.empty());
    w.records->SaveLevel(4, 1);
    // The edit offers 2, lower than the 3 behind the link, so a write that went through would
    // change the bytes compared below. The save before it offers 4, which would not beat 3 and
    // could not show this alone.
    w.records->EditeJsonMoves(1, 2);
    EXPECT_TRUE(w.gc->moves.empty());
    EXPECT_FALSE(w.records->Problem().empty());
    // Only the link case creates this target, so the other two skip the comparison.
    if (std::filesystem::exists(outside / "elsewhere")) {
      EXPECT_EQ(ReadBytes(outside / "elsewhere"), Rec(1, 3)) << "written through the link";
    }
  }
}

// An old record without any stored keys counts as left over: it must be discarded rather than
// loaded, leaving an empty file as on a first run. Otherwise bests would survive a reset of the
// player's progress.
TEST(FlowRecords, OldFileIsDeletedAfterTheStoreWasEmptied) {
  LogCapture log;
  World w({}, {{kPath, Lines({Rec(1, 14)})}});
  EXPECT_EQ(ReadBytes(w.dir / kPath), "");
  EXPECT_TRUE(w.gc->moves.empty());
  EXPECT_TRUE(log.Contains("File Deleted")) << log.All();
}

// A record is the best of the level it names whatever its neighbours hold: a bad record is "no
// best" (0) for its own level only, and the count follows the file.
TEST(FlowRecords, LoadsEveryRecordOnItsOwnLevelAndABadOneCostsOnlyItsLevel) {
  struct Case {
    const char* name;
    std::string file;
    int count;
    std::vector<int> expected;
    const char* logged;  // part of a log line, or empty for none
  };
  const std::string three = Lines({Rec(1, 14), Rec(2, 9), Rec(3, 23)});
  // Inserts the text unchecked between the quotes of a level 1 record, so bad numbers can be tried
  // inside JSON that is otherwise valid.
  auto moves = [](const std::string& value) {
    return R"({"level":1,"_attributes":[{"Key":"Moves","Value":")" + value + R"("}]})";
  };
  // Position matters only for a line that names no usable level. Between good records such a line
  // costs its own level, so 14, broken, 23 loads as 14, 0, 23; after the last good record it
  // creates no level, so 14, 9, broken loads as 14, 9. A broken line inserted before level 2's
  // record costs nothing, because that record still names its level. The binary case passes an
  // explicit length since its first byte is zero and would otherwise end the string.
  const Case cases[] = {
      {"in step", three, 3, {14, 9, 23}, ""},
      {"records out of order are each their level's", Lines({Rec(2, 9), Rec(1, 14)}), 2, {14, 9}, ""},
      {"an inserted line shifts no best", Lines({Rec(1, 14), "{oops", Rec(2, 9), Rec(3, 23)}), 3, {14, 9, 23},
       "record 2 is another record of level 2"},
      {"a duplicated line keeps the better best", Lines({Rec(1, 14), Rec(2, 12), Rec(2, 9), Rec(3, 23)}), 4,
       {14, 9, 23}, "record 2 is another record of level 2; record 3 holds its best, 9"},
      {"a level that does not exist is read by its line", Lines({Rec(1, 14), Rec(4000, 9)}), 2, {14, 9},
       "names level 4000, which the game does not have"},
      {"other attributes are ignored",
       R"({"level":1,"_attributes":[{"Key":"time","Value":"30"},{"Key":"Moves","Value":"12"}]})", 1, {12}, ""},
      {"count above the records", three, 5, {14, 9, 23}, "holds 3 records"},
      {"count below the records: the records past it are still bests", three, 2, {14, 9, 23}, "follows the file"},
      {"empty file", "", 2, {}, "holds 0 records"},
      {"count zero", three, 0, {14, 9, 23}, "follows the file"},
      {"malformed middle record", Lines({Rec(1, 14), "{oops", Rec(3, 23)}), 3, {14, 0, 23}, "record 2"},
      {"truncated last record", Lines({Rec(1, 14), Rec(2, 9), R"({"level":3,"_attri)"}), 3, {14, 9}, "not valid JSON"},
      {"no Moves attribute", Lines({Rec(1, 14), R"({"level":2,"_attributes":[{"Key":"time","Value":"3"}]})"}), 2,
       {14, 0}, "no \"Moves\""},
      {"a line of a level not solved yet", Lines({R"({"level":1,"_attributes":[]})", Rec(2, 5)}), 2, {0, 5}, ""},
      {"value not a number", Lines({moves("1x"), Rec(2, 8)}), 2, {0, 8}, "decimal"},
      {"negative value", Lines({moves("-5"), Rec(2, 8)}), 2, {0, 8}, "at least 1"},
      {"zero", moves("0"), 1, {0}, "at least 1"},
      {"value beyond int", moves("99999999999"), 1, {0}, "decimal"},
      {"value of the wrong type", Lines({R"({"level":1,"_attributes":[{"Key":"Moves","Value":4}]})"}), 1, {0}, "decimal"},
      {"not an object", Lines({"[1,2,3]", Rec(2, 5)}), 2, {0, 5}, "_attributes"},
      {"binary junk", std::string("\x00\xff\xfe{", 4) + "\n" + Rec(2, 5), 2, {0, 5}, "record 1"},
      {"broken lines after the last record make no levels", Lines({Rec(1, 14), "{", "", "\x01"}), 4, {14},
       "stands after the last record"},
      {"line feed at the end", three + "\n", 3, {14, 9, 23}, ""},
      {"empty line in the middle", Lines({Rec(1, 14), "", Rec(3, 23)}), 3, {14, 0, 23}, "record 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    World w(Stored(c.count), {{kPath, c.file}});
    EXPECT_EQ(w.gc->moves, c.expected);
    // An empty expectation skips the log check; it does not demand that nothing was logged.
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << log.All();
    }
    // One raw line and one count per record, in step with the file; the file is untouched.
    EXPECT_EQ(w.records->listString.size(), c.expected.size());
    EXPECT_EQ(w.Prefs().GetInt("LevelCountKey"), static_cast<int>(c.expected.size()));
    // The flag started as 1 and must drop to 0 when nothing was loaded, so that it agrees with a
    // file that has no first record yet.
    EXPECT_EQ(w.Prefs().GetInt("WriteFileFirstTime"), c.expected.empty() ? 0 : 1);
    // Loading only reads. Even a damaged or misordered file keeps its bytes until a save or an
    // edit rewrites it.
    EXPECT_EQ(ReadBytes(w.dir / kPath), c.file);
  }
}

TEST(FlowRecords, EditRewritesOneBestAndKeepsTheOthers) {
  LogCapture log;
  World w(Stored(3), {{kPath, Lines({Rec(1, 14), Rec(2, 9), Rec(3, 23)})}});
  ASSERT_EQ(w.gc->moves, (std::vector<int>{14, 9, 23}));
  // The edit works with a copy of the moves that its caller hands over beforehand, so this
  // assignment has to precede the call.
  w.records->gameControllermoves = w.gc->moves;
  w.records->EditeJsonMoves(2, 7);
  EXPECT_EQ(ReadBytes(w.dir / kPath), Lines({Rec(1, 14), Rec(2, 7), Rec(3, 23)}));
  EXPECT_EQ(w.gc->moves, (std::vector<int>{14, 7, 23}));
  EXPECT_EQ(w.Prefs().GetInt("WriteFileFirstTime"), 1);
  EXPECT_TRUE(log.Contains("Json Moves Succesfully Edited !!!!!")) << log.All();
  // Nothing but the records file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.dir / "LevelSaves"), {}), 1);
}

// The snapshot may be shorter than the file or the stored count, and neither may lead to a lost
// record or a read past its end. With a snapshot of just 14 and three records in the file, editing
// level 1 to 10 must still write back 9 and 23 for the others.
TEST(FlowRecords, EditNeverReadsPastTheSnapshotAndKeepsUnloadedRecords) {
  struct Case {
    const char* name;
    std::string file;
    int count;
    std::vector<int> snapshot;
    int level, steps;
    std::string expectedFile;
  };
  const Case cases[] = {
      {"snapshot shorter than the count: the file's own records stay",
       Lines({Rec(1, 14), Rec(2, 9), Rec(3, 23)}), 3, {14}, 1, 10, Lines({Rec(1, 10), Rec(2, 9), Rec(3, 23)})},
      {"a damaged record after the edited one is kept as it was", Lines({Rec(1, 14), "{bad", Rec(3, 23)}), 3, {14}, 1,
       4, Lines({Rec(1, 4), "{bad", Rec(3, 23)})},
      {"count above what exists: the known records are written", Lines({Rec(1, 14)}), 4, {14}, 1, 3,
       Lines({Rec(1, 3)})},
      {"a level without a record changes nothing", Lines({Rec(1, 14), Rec(2, 9)}), 2, {14, 9}, 5, 1,
       Lines({Rec(1, 14), Rec(2, 9)})},
      {"records past the stored count are kept", Lines({Rec(1, 14), Rec(2, 9), Rec(3, 23)}), 1, {14}, 2, 5,
       Lines({Rec(1, 14), Rec(2, 5), Rec(3, 23)})},
      {"lines the edit does not touch keep their bytes", Lines({R"({"level":1, "_attributes":[]})", Rec(2, 9)}), 2,
       {0, 9}, 2, 3, Lines({R"({"level":1, "_attributes":[]})", Rec(2, 3)})},
      {"a best below 1 is refused", Lines({Rec(1, 14)}), 1, {14}, 1, 0, Lines({Rec(1, 14)})},
      {"an empty last line goes with the rewrite", Rec(1, 14) + "\n\n", 2, {14}, 1, 5, Rec(1, 5)},
      {"an empty line in the middle stays a line", Lines({Rec(1, 14), "", Rec(3, 2)}), 3, {14, 0, 2}, 1, 5,
       Lines({Rec(1, 5), "", Rec(3, 2)})},
      {"the edit puts every record on its level's line", Lines({Rec(2, 9), "{junk", Rec(1, 14), Rec(2, 12)}), 2,
       {14, 9}, 1, 10, Lines({Rec(1, 10), Rec(2, 9)})},
      {"an edit of a level named twice keeps one line of it", Lines({Rec(1, 14), Rec(2, 12), Rec(2, 9)}), 2, {14, 9}, 2,
       4, Lines({Rec(1, 14), Rec(2, 4)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    World w(Stored(c.count), {{kPath, c.file}});
    w.records->gameControllermoves = c.snapshot;
    w.records->EditeJsonMoves(c.level, c.steps);
    EXPECT_EQ(ReadBytes(w.dir / kPath), c.expectedFile);
  }
}

// The logged record is a fixed sample with 20 moves and a time of 30, unrelated to play. The file
// must remain as empty as start-up made it, or the sample would later load as a real best.
TEST(FlowRecords, DiagnosticSaveWritesTheRecordToTheLogOnly) {
  LogCapture log;
  World w;
  w.records->Save();
  EXPECT_TRUE(log.Contains(R"({"level":1,"_attributes":[{"Key":"Moves","Value":"20"},{"Key":"time","Value":"30"}]})"))
      << log.All();
  EXPECT_EQ(ReadBytes(w.dir / kPath), "");
}

// A child edits the records in a loop, flipping every best between an old and a new value; it
// is killed at random moments. Each time the file must load with every best old or new.
TEST(FlowRecords, EditKilledAtAnyMomentLeavesEveryBestOldOrNew) {
  // Enough levels that a rewrite has many records to lose: a kill that left a partly written file
  // would show as a wrong count or a best of 0.
  constexpr int kLevels = 40;
  std::vector<int> oldBest(kLevels), newBest(kLevels);
  std::vector<std::string> recs;
  for (int i = 0; i < kLevels; ++i) {
    // The old bests run from 100 to 139 and the new ones from 10 to 49. The ranges do not overlap,
    // and 0 is in neither, so a lost best cannot pass for a good one.
    oldBest[i] = 100 + i;
    newBest[i] = 10 + i;
    recs.push_back(Rec(i + 1, oldBest[i]));
  }
  LogCapture log;
  World w(Stored(kLevels), {{kPath, Lines(recs)}});
  ASSERT_EQ(w.gc->moves, oldBest);
  // The fixed seed repeats the same delays on each run, though the point a child has reached by
  // then still depends on scheduling.
  std::mt19937 rng(20240607);
  for (int round = 0; round < 25; ++round) {
    // The child gets its own copy of the world in memory but edits the same file on disk, so the
    // parent can judge what the kill left behind.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      DebugLog::SetQuiet(true);
      for (int n = 0;; ++n) {
        // One pass over the levels writes new bests and the next writes the old ones back. For
        // example n = 41 gives k = 1 in the second pass, so level 2 returns to 101.
        int k = n % kLevels;
        bool toNew = (n / kLevels) % 2 == 0;
        // The snapshot is renewed before each edit so that it carries the results of the edits
        // already made in this loop.
        w.records->gameControllermoves = w.gc->moves;
        w.records->EditeJsonMoves(k + 1, toNew ? newBest[k] : oldBest[k]);
      }
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(rng)));
    // SIGKILL cannot be caught, so the child gets no chance to finish a write or tidy up.
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone before the file is read, and collects it so that no
    // zombie process remains. The check that follows confirms it died by a signal and not by
    // leaving the loop on its own.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The parent's moves were not changed by the child's edits, so they must be loaded again from
    // disk. The file is not reset between rounds: the next child starts from whatever mix of old
    // and new bests this one left.
    w.records->LoadJson();
    ASSERT_EQ(w.gc->moves.size(), static_cast<size_t>(kLevels)) << "round " << round;
    for (int i = 0; i < kLevels; ++i)
      ASSERT_TRUE(w.gc->moves[i] == oldBest[i] || w.gc->moves[i] == newBest[i])
          << "round " << round << " level " << i + 1 << " best " << w.gc->moves[i];
  }
}

// The leftover holds a valid and better best, 3 against 14, so the final check shows that it is
// removed and not taken over as the records. The unrelated file beside it must survive, which
// keeps the sweep limited to the temporary name.
TEST(FlowRecords, StartUpSweepsTheTemporaryFileOfACutOffEdit) {
  LogCapture log;
  World w(Stored(1), {{kPath, Rec(1, 14)}, {"LevelSaves/.levelData.json.tmp-Ab12Cd", Rec(1, 3)}, {"LevelSaves/notes", "x"}});
  EXPECT_FALSE(DataFolder::FileExists(w.dir / "LevelSaves/.levelData.json.tmp-Ab12Cd"));
  EXPECT_TRUE(DataFolder::FileExists(w.dir / "LevelSaves/notes"));
  EXPECT_EQ(w.gc->moves, (std::vector<int>{14}));
}

}  // namespace
