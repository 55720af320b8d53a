// Persistence of the SQLite preference store: reopening, killed processes, damaged files.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <set>

#include "platform/SqlitePreferenceStore.h"
#include "StoreTestSupport.h"

namespace {

// Checks what reaches the disk and what happens when the file cannot be used, by opening a store,
// closing or killing it, and opening the same path again. The fixture holds that path, the
// captured log and helpers that find databases moved aside and compare them with the original
// bytes. Tests that loop over several kinds of damage point the path at a fresh folder or empty
// the old one, and clear the log, so that one round cannot satisfy the checks of the next. A store
// has to be closed before its file is read as bytes or changed from outside.
class SqliteStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<PreferenceStore> Open() { return SqlitePreferenceStore::Open(db_); }
  // Open also returns a store when it falls back to memory, so a non-null result proves nothing;
  // the concrete type does.
  static bool IsSqlite(const std::unique_ptr<PreferenceStore>& s) {
    return dynamic_cast<SqlitePreferenceStore*>(s.get()) != nullptr;
  }
  // The moved-aside databases in a folder (their side files left out).
  static std::vector<std::string> AsideNames(const TempDir& dir) {
    std::vector<std::string> out;
    for (auto& n : dir.Names()) {
      bool side = n.size() > 4 && (n.ends_with("-wal") || n.ends_with("-shm") || n.ends_with("-journal"));
      // Searching backwards from position 0 can match only at the start of the name, which makes
      // this a prefix test.
      if (n.rfind("prefs.db.corrupt-", 0) == 0 && !side) out.push_back(n);
    }
    return out;
  }
  std::vector<std::string> AsideNames() const { return AsideNames(dir_); }
  // Writes a real, closed database holding `count` keys and returns its bytes.
  std::string MakeRealDatabase(int count) {
    {
      // The inner scope closes the store before the bytes are read. The 40 extra characters per
      // key make the file span several pages: 300 keys hold about 14,000 bytes of key text alone.
      auto s = Open();
      EXPECT_TRUE(IsSqlite(s));
      for (int i = 0; i < count; ++i) s->SetInt("key-" + std::to_string(i) + std::string(40, 'x'), i);
    }
    EXPECT_FALSE(std::filesystem::exists(db_ + "-wal")) << "closing should checkpoint the log";
    return ReadBytes(db_);
  }
  // After a damaged file in `dir` (db_ the path it had) was found: it is kept aside byte for
  // byte, it was logged, and a working, empty store took its place.
  void ExpectMovedAside(const std::unique_ptr<PreferenceStore>& s, const std::string& original, const TempDir& dir) {
    // A failed ASSERT returns only from this helper, not from the test. Callers that go on to use
    // the store wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(IsSqlite(s)) << log_.All();
    EXPECT_TRUE(s->All().empty());
    auto aside = AsideNames(dir);
    ASSERT_EQ(aside.size(), 1u) << log_.All();
    EXPECT_TRUE(SameBytes(ReadBytes(dir / aside[0]), original));
    EXPECT_TRUE(log_.Contains(db_)) << log_.All();
    EXPECT_TRUE(log_.Contains(dir / aside[0])) << log_.All();
  }
  // The same in the fixture's folder, and the new store takes a write.
  void ExpectMovedAsideAndFresh(const std::unique_ptr<PreferenceStore>& s, const std::string& original) {
    ASSERT_NO_FATAL_FAILURE(ExpectMovedAside(s, original, dir_));
    s->SetInt("myCoins", 55);
  }

  TempDir dir_;
  LogCapture log_;
  // Built from the folder's path, so it must stay declared after the folder.
  std::string db_ = dir_ / "prefs.db";
};

TEST_F(SqliteStoreTest, ValuesSurviveReopen) {
  {
    auto s = Open();
    ASSERT_TRUE(IsSqlite(s));
    s->SetInt("myCoins", 140);
    s->SetInt("myCoins", 160);
    s->SetInt("stoneBreakers", INT_MIN);
    s->SetInt("portals", INT_MAX);
    s->SetInt("Mute", -1);
    s->SetInt("mute", 0);
  }
  auto s = Open();
  ASSERT_TRUE(IsSqlite(s));
  std::map<std::string, int> expected{
      {"Mute", -1}, {"mute", 0}, {"myCoins", 160}, {"portals", INT_MAX}, {"stoneBreakers", INT_MIN}};
  EXPECT_EQ(s->All(), expected);
  EXPECT_TRUE(s->HasKey("mute"));
  EXPECT_FALSE(s->HasKey("firstLoad"));
  EXPECT_EQ(s->GetInt("firstLoad", 7), 7);
  // Ordinary opening, writing and reopening must log nothing.
  EXPECT_TRUE(log_.lines.empty()) << log_.All();
}

TEST_F(SqliteStoreTest, DeleteAllPersists) {
  {
    auto s = Open();
    s->SetInt("myCoins", 100);
    s->SetInt("FileCheckKey", 1);
    s->DeleteAll();
    s->SetInt("afterReset", 2);
  }
  auto s = Open();
  EXPECT_EQ(s->All(), (std::map<std::string, int>{{"afterReset", 2}}));
}

TEST_F(SqliteStoreTest, RewritingTheSameValueAfterReopenKeepsIt) {
  // An unchanged value skips the write; make sure that never drops a value that was on disk.
  {
    auto s = Open();
    s->SetInt("t_portal", 1);
  }
  {
    auto s = Open();
    // The first write equals what is on disk and may be skipped; the next two change the value and
    // change it back. Reading 0 at the end would mean the last write was wrongly skipped, and 5
    // that the key was lost.
    s->SetInt("t_portal", 1);
    s->SetInt("t_portal", 0);
    s->SetInt("t_portal", 1);
  }
  EXPECT_EQ(Open()->GetInt("t_portal", 5), 1);
}

TEST_F(SqliteStoreTest, SetSurvivesTheProcessBeingKilled) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto s = SqlitePreferenceStore::Open(db_);
    // Without a real database the child has nothing to prove. It leaves through _exit so that its
    // copies of the parent's objects, the temporary folder among them, are not destroyed.
    if (!dynamic_cast<SqlitePreferenceStore*>(s.get())) _exit(2);
    for (int i = 0; i < 50; ++i) s->SetInt("counter", i);
    s->SetInt("myCoins", 4321);
    s->SetInt("lastGiftCollectionTime", -600);
    char done = 'k';
    // The byte is sent only after the last SetInt has returned, so the parent cannot kill too
    // early.
    if (write(fds[1], &done, 1) != 1) _exit(3);
    for (;;) pause();  // the parent kills us here, before any close or checkpoint
  }
  // The parent has to give up its own write end. Otherwise, if the child exited early, the read
  // below would wait for ever instead of returning 0.
  close(fds[1]);
  char got = 0;
  ssize_t n = read(fds[0], &got, 1);
  close(fds[0]);
  // Kill and wait come before the assertions, so a failing check cannot leave a paused child
  // behind.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(n, 1) << "child exited early with status " << status;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto s = Open();
  ASSERT_TRUE(IsSqlite(s)) << log_.All();
  EXPECT_EQ(s->GetInt("counter"), 49);
  EXPECT_EQ(s->GetInt("myCoins"), 4321);
  EXPECT_EQ(s->GetInt("lastGiftCollectionTime"), -600);
  // The log left over from the killed process is normal and must not be taken for damage.
  EXPECT_TRUE(AsideNames().empty()) << log_.All();
}

TEST_F(SqliteStoreTest, GarbageFileIsMovedAsideWithItsSideFiles) {
  std::string garbage = "this is not a database, just some bytes\n";
  // The cast keeps the low byte, giving a fixed pattern that goes beyond text: i = 7 gives 270,
  // stored as 14.
  for (int i = 0; i < 200; ++i) garbage += static_cast<char>(i * 37 + 11);
  WriteBytes(db_, garbage);
  WriteBytes(db_ + "-wal", "stale log");
  WriteBytes(db_ + "-shm", "stale index");

  auto s = Open();
  ExpectMovedAsideAndFresh(s, garbage);
  std::string aside = dir_ / AsideNames()[0];
  EXPECT_EQ(ReadBytes(aside + "-wal"), "stale log");
  EXPECT_EQ(ReadBytes(aside + "-shm"), "stale index");
  s.reset();
  // The replacement must itself be a valid file: a second open reads the value back.
  EXPECT_EQ(Open()->GetInt("myCoins"), 55);
}

TEST_F(SqliteStoreTest, TruncatedDatabaseIsMovedAside) {
  std::string whole = MakeRealDatabase(300);
  // More than four pages keeps the cuts below distinct and inside the file. With 20480 bytes they
  // fall at 60, 4096, 10363 and 16384.
  ASSERT_GT(whole.size(), 4u * 4096);
  // Cut inside the header, after the first page, mid-page and one page short.
  const size_t cuts[] = {60, 4096, whole.size() / 2 + 123, whole.size() - 4096};
  for (size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
    // The helper expects exactly one file moved aside, so each cut gets its own folder. It is
    // declared before the store and so outlives it.
    TempDir fresh;
    db_ = fresh / "prefs.db";
    std::string truncated = whole.substr(0, cut);
    WriteBytes(db_, truncated);
    log_.lines.clear();
    auto s = SqlitePreferenceStore::Open(db_);
    ASSERT_NO_FATAL_FAILURE(ExpectMovedAside(s, truncated, fresh));
    s->SetInt("k", 1);
    EXPECT_EQ(s->GetInt("k"), 1);
  }
}

TEST_F(SqliteStoreTest, DatabaseOfAnotherShapeIsMovedAside) {
  // Valid SQLite files that are not ours: another program's database, and our id with an
  // unknown schema version, and our header with the table missing.
  const char* scripts[] = {
      "CREATE TABLE scores(name TEXT, points REAL); INSERT INTO scores VALUES('a', 1.5);",
      "PRAGMA application_id=1415934835; PRAGMA user_version=9;"
      "CREATE TABLE preferences(key TEXT PRIMARY KEY, value INTEGER);",
      "PRAGMA application_id=1415934835; PRAGMA user_version=1; CREATE TABLE other(x);",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    TempDir fresh;
    db_ = fresh / "prefs.db";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, script, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed first, so that the bytes read next are the complete file and no connection holds it
    // while the store opens it.
    sqlite3_close(raw);
    std::string original = ReadBytes(db_);
    log_.lines.clear();

    auto s = SqlitePreferenceStore::Open(db_);
    ASSERT_NO_FATAL_FAILURE(ExpectMovedAside(s, original, fresh));
    size_t corruptNamed = 0;
    // Unlike AsideNames, this counts side files too, so a "-wal" beside the moved file would make
    // it 2.
    for (auto& n : fresh.Names()) corruptNamed += n.rfind("prefs.db.corrupt-", 0) == 0;
    EXPECT_EQ(corruptNamed, 1u) << "the check must not have given the old file a log of its own";
    s->SetInt("k", 1);
    s.reset();
    EXPECT_EQ(SqlitePreferenceStore::Open(db_)->GetInt("k"), 1);
  }
}

TEST_F(SqliteStoreTest, HandEditedEntriesOutsideTheValueRangeAreSkipped) {
  {
    auto s = Open();
    s->SetInt("good", 7);
  }
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &raw), SQLITE_OK);
  // 4294967296 is 2 to the power of 32; cut down to a 32-bit int it would read as 0, a plausible
  // but false value.
  ASSERT_EQ(sqlite3_exec(raw,
                         "INSERT INTO preferences VALUES('huge', 4294967296), ('text', 'abc'), "
                         "('real', 1.5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  auto s = Open();
  ASSERT_TRUE(IsSqlite(s)) << log_.All();
  EXPECT_EQ(s->All(), (std::map<std::string, int>{{"good", 7}}));
  EXPECT_TRUE(log_.Contains("'huge'")) << log_.All();
  EXPECT_TRUE(AsideNames().empty());
  // A skipped entry must not block its key: a normal write replaces it.
  s->SetInt("huge", 1);
  EXPECT_EQ(s->GetInt("huge"), 1);
}

TEST_F(SqliteStoreTest, RepeatedDamageKeepsEveryOldFile) {
  WriteBytes(db_, "first garbage file, long enough to not be mistaken for anything");
  // The returned store is a temporary that closes at the end of the statement. It has moved the
  // first file aside and left a new database, which the next write turns into garbage again.
  Open();
  WriteBytes(db_, "second garbage file, within the same second as the first one....");
  Open();
  auto aside = AsideNames();
  ASSERT_EQ(aside.size(), 2u) << log_.All();
  // Two different contents show that the second move did not overwrite the first, even when both
  // fall within the same second.
  std::set<std::string> contents{ReadBytes(dir_ / aside[0]), ReadBytes(dir_ / aside[1])};
  EXPECT_EQ(contents.size(), 2u);
}

TEST_F(SqliteStoreTest, UnusableFolderFallsBackToMemory) {
  // A regular file where the folder should be: nothing can be created, even as root.
  WriteBytes(dir_ / "blocker", "x");
  std::string path = dir_ / "blocker/sub/prefs.db";
  auto s = SqlitePreferenceStore::Open(path);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(IsSqlite(s));
  EXPECT_TRUE(log_.Contains(path)) << log_.All();
  EXPECT_TRUE(log_.Contains("in memory")) << log_.All();
  s->SetInt("myCoins", 3);
  EXPECT_EQ(s->GetInt("myCoins"), 3);
  EXPECT_EQ(ReadBytes(dir_ / "blocker"), "x");
}

TEST_F(SqliteStoreTest, CreatesMissingParentFolders) {
  std::string path = dir_ / "a/b/prefs.db";
  {
    auto s = SqlitePreferenceStore::Open(path);
    ASSERT_TRUE(IsSqlite(s)) << log_.All();
    s->SetInt("x", 1);
  }
  EXPECT_EQ(SqlitePreferenceStore::Open(path)->GetInt("x"), 1);
}

// What a store says about itself decides whether what was kept beside it may be discarded.
TEST_F(SqliteStoreTest, OriginTellsANewStoreFromALostOneAndNothingButAFileIsOpened) {
  struct Case {
    const char* name;
    std::function<void()> make;
    StoreOrigin origin;
    const char* logged;  // part of a log line, or empty
  };
  const Case cases[] = {
      {"nothing there", [] {}, StoreOrigin::kCreated, ""},
      {"a store with values", [this] { MakeRealDatabase(2); }, StoreOrigin::kOpened, ""},
      {"garbage", [this] { WriteBytes(db_, "not a database at all"); }, StoreOrigin::kRecovered,
       "moved it"},
      {"an empty file", [this] { WriteBytes(db_, ""); }, StoreOrigin::kRecovered, "empty file"},
      {"a folder", [this] { std::filesystem::create_directory(db_); }, StoreOrigin::kUnavailable,
       "a folder"},
      {"a named pipe", [this] { ASSERT_EQ(mkfifo(db_.c_str(), 0644), 0); },
       StoreOrigin::kUnavailable, "a named pipe"},
      {"a link to a real store",
       [this] {
         // The real store is built at the usual path and then moved, leaving a link in its place.
         // Its bytes are compared afterwards to show that nothing was written through the link.
         MakeRealDatabase(1);
         std::filesystem::rename(db_, dir_ / "real.db");
         std::filesystem::create_symlink(dir_ / "real.db", db_);
       },
       StoreOrigin::kUnavailable, "symbolic link"},
      {"a dangling link", [this] { std::filesystem::create_symlink(dir_ / "nowhere", db_); },
       StoreOrigin::kUnavailable, "symbolic link"},
      {"a named pipe as its log", [this] { ASSERT_EQ(mkfifo((db_ + "-wal").c_str(), 0644), 0); },
       StoreOrigin::kUnavailable, "a named pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder at the same path, because the case functions and the
    // fixture's path refer to it.
    std::filesystem::remove_all(dir_.Path());
    std::filesystem::create_directory(dir_.Path());
    c.make();
    const std::string realBefore = ReadBytes(dir_ / "real.db");
    log_.lines.clear();
    auto s = Open();
    EXPECT_EQ(s->Origin(), c.origin) << log_.All();
    if (*c.logged) {
      EXPECT_TRUE(log_.Contains(c.logged)) << log_.All();
    }
    // Both sides are booleans: a problem is reported exactly when the store is unavailable, and a
    // recovered store counts as able to save.
    EXPECT_EQ(s->SaveProblem().empty(), c.origin != StoreOrigin::kUnavailable) << s->SaveProblem();
    // Even an unavailable store must keep values for as long as it is open.
    s->SetInt("myCoins", 9);
    EXPECT_EQ(s->GetInt("myCoins"), 9);
    // Closing comes first, so that anything written on close shows in the comparison too.
    s.reset();
    EXPECT_EQ(ReadBytes(dir_ / "real.db"), realBefore) << "written through a link";
  }
}

// A batch is saved whole or not at all, even when the process dies inside it.
TEST_F(SqliteStoreTest, ABatchKilledBeforeItsCommitLeavesEveryValueAsItWas) {
  {
    // The scope closes this store before the fork, as an SQLite connection must not be carried
    // into a child process.
    auto s = Open();
    s->SetInt("myCoins", 100);
    s->SetInt("unlockedLevel", 3);
  }
  // The order matters: the killed run expects the values 100 and 3 stored above, and the committed
  // run replaces them with 150 and 4.
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "killed inside");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DebugLog::SetQuiet(true);
      auto s = SqlitePreferenceStore::Open(db_);
      s->BeginBatch();
      s->BeginBatch();  // nested: only the outer commit writes
      s->SetInt("myCoins", 150);
      // Ends only the inner batch. If it wrote to disk, the killed run would find 150 coins
      // instead of 100.
      s->CommitBatch();
      s->SetInt("unlockedLevel", 4);
      s->SetInt("LevelCountKey", 3);
      if (commit) s->CommitBatch();
      std::_Exit(0);  // no destructor, no close: as a kill
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    auto s = Open();
    ASSERT_TRUE(IsSqlite(s)) << log_.All();
    EXPECT_EQ(s->GetInt("myCoins"), commit ? 150 : 100);
    EXPECT_EQ(s->GetInt("unlockedLevel"), commit ? 4 : 3);
    // This key was never stored before the batch, so after the killed run the default of -1 must
    // come back.
    EXPECT_EQ(s->GetInt("LevelCountKey", -1), commit ? 3 : -1);
  }
}

}  // namespace
