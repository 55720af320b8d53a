// The data folder: where it lies by default and the file helpers' results on good and bad paths.
#include "platform/DataFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "StoreTestSupport.h"

namespace {

// The order checked here is a non-empty absolute XDG_DATA_HOME, then HOME with .local/share, then
// the relative .tessaro-data. An empty variable counts as unset, and a slash at the end of
// XDG_DATA_HOME must not double in the result.
TEST(DataFolderRoot, DefaultRootFollowsTheEnvironment) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;
    // True where a line must be logged: for a relative XDG_DATA_HOME, which is passed over, and
    // where neither variable helps. Falling back from an unset or empty XDG_DATA_HOME to HOME is
    // ordinary and stays silent.
    bool logs;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/ann", "/data/xdg/tessaro", false},
      {"/data/xdg/", "/home/ann", "/data/xdg/tessaro", false},
      {std::nullopt, "/home/ann", "/home/ann/.local/share/tessaro", false},
      {"", "/home/ann", "/home/ann/.local/share/tessaro", false},
      {"relative/xdg", "/home/ann", "/home/ann/.local/share/tessaro", true},
      {std::nullopt, std::nullopt, ".tessaro-data", true},
      {"", "", ".tessaro-data", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("XDG_DATA_HOME=" + c.xdg.value_or("<unset>") + " HOME=" + c.home.value_or("<unset>"));
    // Both variables are given in every row, since otherwise the environment of whoever runs the
    // tests would decide the result.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    LogCapture log;
    EXPECT_EQ(DataFolder::DefaultRoot(), c.expected);
    // The comparison works both ways: a row that should be silent fails if anything is logged.
    EXPECT_EQ(!log.lines.empty(), c.logs) << log.All();
  }
}

// An empty path becomes the same relative folder that DefaultRoot falls back to, with a log line
// saying so. One slash at the end is dropped, so both spellings of a folder give the same Path.
TEST(DataFolderRoot, PathHasNoTrailingSlashAndIsNeverEmpty) {
  LogCapture log;
  EXPECT_EQ(DataFolder("/tmp/x/").Path(), "/tmp/x");
  EXPECT_EQ(DataFolder("/tmp/x").Path(), "/tmp/x");
  EXPECT_EQ(DataFolder("").Path(), ".tessaro-data");
  EXPECT_TRUE(log.Contains("empty")) << log.All();
}

// GoogleTest builds a new fixture for each test, so every test starts with a temporary folder and
// a log capture of its own.
class DataFolderFiles : public ::testing::Test {
 protected:
  TempDir dir_;
  LogCapture log_;
};

TEST_F(DataFolderFiles, EnsureCreatesTheRootWithParents) {
  // Neither a nor b exists yet, so Ensure has to create two parents before the folder itself.
  DataFolder folder(dir_ / "a/b/tessaro");
  EXPECT_TRUE(folder.Ensure());
  EXPECT_TRUE(DataFolder::DirectoryExists(folder.Path()));
  EXPECT_TRUE(folder.Ensure()) << "an existing folder is fine";
  WriteBytes(dir_ / "file", "x");
  // The file stands first where the root should be, then where a parent of the root should be.
  // Both must fail, and the file's path is the start of both roots, so the log check below holds
  // for a message naming either.
  EXPECT_FALSE(DataFolder(dir_ / "file").Ensure());
  EXPECT_FALSE(DataFolder(dir_ / "file/below").Ensure());
  EXPECT_TRUE(log_.Contains(dir_ / "file")) << log_.All();
}

TEST_F(DataFolderFiles, ExistenceTestsTellFilesFromFolders) {
  WriteBytes(dir_ / "f", "x");
  EXPECT_TRUE(DataFolder::FileExists(dir_ / "f"));
  EXPECT_FALSE(DataFolder::DirectoryExists(dir_ / "f"));
  EXPECT_TRUE(DataFolder::DirectoryExists(dir_.Path()));
  EXPECT_FALSE(DataFolder::FileExists(dir_.Path()));
  EXPECT_FALSE(DataFolder::FileExists(dir_ / "missing"));
  EXPECT_FALSE(DataFolder::DirectoryExists(dir_ / "missing"));
  // A path below a regular file fails in the system with another error than a missing name does,
  // yet it must read as plain absence.
  EXPECT_FALSE(DataFolder::FileExists(dir_ / "f/below"));
}

TEST_F(DataFolderFiles, WriteAppendReadRoundTrip) {
  std::string path = dir_ / "levelData.json";
  std::string first = "{\"level\":1}";
  // The length is passed because a string built from the literal alone would end at the zero byte
  // and hold just "a". The five bytes are a, zero, b, a newline and 0xff, which a text-minded read
  // or write could lose or change.
  std::string binary("a\0b\n\xff", 5);
  EXPECT_TRUE(DataFolder::WriteAll(path, first));
  EXPECT_TRUE(DataFolder::Append(path, binary));
  // The old content shows that ReadAll replaces what the string held and does not add to it.
  std::string out = "old";
  ASSERT_TRUE(DataFolder::ReadAll(path, out));
  EXPECT_EQ(out, first + binary);
  // Writing nothing must cut the file to zero length, and reading an empty file is a success that
  // clears the string, not a failure.
  EXPECT_TRUE(DataFolder::WriteAll(path, ""));
  ASSERT_TRUE(DataFolder::ReadAll(path, out));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(DataFolder::Append(dir_ / "new.txt", "made by append"));
  EXPECT_EQ(ReadBytes(dir_ / "new.txt"), "made by append");
  EXPECT_TRUE(log_.lines.empty()) << log_.All();
}

TEST_F(DataFolderFiles, HelpersFailAndLogOnBadPaths) {
  const std::string missingDir = dir_ / "nope/file.txt";
  std::string out = "untouched";
  struct Case {
    const char* what;
    // The call is wrapped so that it runs inside the loop, after the log was cleared, and not
    // while the table is being built.
    std::function<bool()> call;
    // Text that the logged message must contain. For the empty path it is a pair of quotes,
    // because an empty string is found in any text and would prove nothing.
    std::string path;
  };
  const Case cases[] = {
      {"ReadAll missing", [&] { return DataFolder::ReadAll(dir_ / "missing", out); }, dir_ / "missing"},
      {"ReadAll folder", [&] { return DataFolder::ReadAll(dir_.Path(), out); }, dir_.Path()},
      {"WriteAll missing folder", [&] { return DataFolder::WriteAll(missingDir, "x"); }, missingDir},
      {"Append missing folder", [&] { return DataFolder::Append(missingDir, "x"); }, missingDir},
      {"Delete missing", [&] { return DataFolder::Delete(dir_ / "missing"); }, dir_ / "missing"},
      {"Replace missing folder", [&] { return DataFolder::ReplaceAtomically(missingDir, "x"); }, missingDir},
      {"Replace over folder", [&] { return DataFolder::ReplaceAtomically(dir_.Path(), "x"); }, dir_.Path()},
      {"CreateDirectories empty", [&] { return DataFolder::CreateDirectories(""); }, "''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two rows use the same missing path, so without this the message of the ReadAll row could
    // satisfy the check of the Delete row.
    log_.lines.clear();
    EXPECT_FALSE(c.call());
    EXPECT_TRUE(log_.Contains(c.path)) << log_.All();
  }
  // Both ReadAll rows were given this string, and a failed read must leave the caller's value
  // alone.
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{}) << "no stray temporary files";
}

// A host whose storage is flushed on request hears of every change that took, and of none
// that failed: each success is one call, a failure none.
int changesHeard = 0;
// A free function carries no state, so the count lives in changesHeard and the test sets it to
// zero before each call it measures.
void HearChange() { ++changesHeard; }

TEST_F(DataFolderFiles, ChangeListenerHearsEachChangeThatTookAndNoFailure) {
  // The listener is set through a static call and so would outlast the fixture. The destructor
  // takes it away on every way out of the test, an exception included.
  struct Reset {
    ~Reset() { DataFolder::SetChangeListener(nullptr); }
  } reset;
  DataFolder::SetChangeListener(&HearChange);
  const std::string f = dir_ / "f.txt", missing = dir_ / "nope/f.txt";
  std::string out;
  struct Case {
    const char* what;
    std::function<bool()> call;
    bool ok;
  };
  // The rows depend on their order: WriteAll creates the file that the next rows change and read,
  // and Delete removes it, so that the last row finds the same path missing.
  const Case cases[] = {
      {"WriteAll", [&] { return DataFolder::WriteAll(f, "a"); }, true},
      {"Append", [&] { return DataFolder::Append(f, "b"); }, true},
      {"ReplaceAtomically", [&] { return DataFolder::ReplaceAtomically(f, "c"); }, true},
      {"ReadAll", [&] { return DataFolder::ReadAll(f, out); }, true},
      {"Delete", [&] { return DataFolder::Delete(f); }, true},
      {"WriteAll missing folder", [&] { return DataFolder::WriteAll(missing, "x"); }, false},
      {"Append missing folder", [&] { return DataFolder::Append(missing, "x"); }, false},
      {"Replace missing folder", [&] { return DataFolder::ReplaceAtomically(missing, "x"); }, false},
      {"Delete missing", [&] { return DataFolder::Delete(f); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    changesHeard = 0;
    EXPECT_EQ(c.call(), c.ok);
    // ReadAll succeeds without changing anything, so it is the one successful row that expects a
    // count of 0.
    bool changes = c.ok && std::string(c.what) != "ReadAll";
    EXPECT_EQ(changesHeard, changes ? 1 : 0);
  }
  // Taken away here, ahead of the guard, so that one more successful write can show that nothing
  // is called.
  DataFolder::SetChangeListener(nullptr);
  changesHeard = 0;
  EXPECT_TRUE(DataFolder::WriteAll(f, "d"));
  EXPECT_EQ(changesHeard, 0) << "no listener, no call";
}

TEST_F(DataFolderFiles, DeleteRemovesFilesAndEmptyFolders) {
  WriteBytes(dir_ / "f", "x");
  // This makes d with e inside it. Deleting d must fail while e is there, and deleting e, which is
  // empty, must work.
  ASSERT_TRUE(DataFolder::CreateDirectories(dir_ / "d/e"));
  EXPECT_TRUE(DataFolder::Delete(dir_ / "f"));
  EXPECT_FALSE(DataFolder::FileExists(dir_ / "f"));
  EXPECT_FALSE(DataFolder::Delete(dir_ / "d")) << "a folder with content is not deleted";
  EXPECT_TRUE(DataFolder::DirectoryExists(dir_ / "d/e"));
  EXPECT_TRUE(DataFolder::Delete(dir_ / "d/e"));
}

TEST_F(DataFolderFiles, ReplaceAtomicallyReplacesAndLeavesNoTemporaries) {
  std::string path = dir_ / "levelData.json";
  EXPECT_TRUE(DataFolder::ReplaceAtomically(path, "first"));
  EXPECT_EQ(ReadBytes(path), "first");
  // A replacement made by renaming a new file over the old one would bring the new file's mode
  // with it, so the mode is set to a distinctive value first and compared after two more
  // replacements.
  chmod(path.c_str(), 0640);
  // The content goes from 5 bytes to 300000 and then to none, so neither a partial write nor a
  // remainder of the longer text would go unseen.
  std::string big(300000, 'z');
  EXPECT_TRUE(DataFolder::ReplaceAtomically(path, big));
  EXPECT_EQ(ReadBytes(path), big);
  EXPECT_TRUE(DataFolder::ReplaceAtomically(path, ""));
  EXPECT_EQ(ReadBytes(path), "");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask drops the file type bits, which st_mode holds beside the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"levelData.json"});
  EXPECT_TRUE(log_.lines.empty()) << log_.All();
}

// Only regular files are read or written: a pipe is never waited on, a link never followed,
// and what stands there is left as it was.
TEST_F(DataFolderFiles, EverythingButARegularFileIsRefusedWithoutWaiting) {
  WriteBytes(dir_ / "target", "precious");
  // The two links catch different mistakes: writing through this one would change the target, and
  // writing through the dangling one would create the file it names.
  std::filesystem::create_symlink(dir_ / "target", dir_ / "link");
  std::filesystem::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  // Nothing opens the other end, so a plain blocking open of the pipe, for reading or for writing,
  // would hang the test.
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0644), 0);
  std::filesystem::create_directory(dir_ / "folder");
  struct Entry {
    const char* name;
    const char* logged;
  };
  const Entry entries[] = {{"link", "symbolic link"},
                           {"dangling", "symbolic link"},
                           {"pipe", "named pipe"},
                           {"folder", "folder"}};
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    const std::string path = dir_ / e.name;
    EXPECT_FALSE(DataFolder::FileExists(path));
    EXPECT_NE(DataFolder::OtherThanFile(path), "");
    std::string out = "untouched";
    log_.lines.clear();
    EXPECT_FALSE(DataFolder::ReadAll(path, out));
    EXPECT_TRUE(log_.Contains(e.logged)) << log_.All();
    EXPECT_EQ(out, "untouched");
    EXPECT_FALSE(DataFolder::WriteAll(path, "x"));
    EXPECT_FALSE(DataFolder::Append(path, "x"));
    // symlink_status looks at the link itself, not at its target. A rename over the link would
    // leave the target whole but turn the link into a regular file, and only the comparison of
    // types shows that.
    const auto type = std::filesystem::symlink_status(path).type();
    EXPECT_FALSE(DataFolder::ReplaceAtomically(path, "x"));
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), type) << "replaced by a file";
  }
  EXPECT_EQ(ReadBytes(dir_ / "target"), "precious");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "nowhere")) << "created through a dangling link";
  EXPECT_EQ(DataFolder::OtherThanFile(dir_ / "target"), "");
  // A missing path gives the empty answer just as a regular file does, since nothing there stands
  // in the way of creating one.
  EXPECT_EQ(DataFolder::OtherThanFile(dir_ / "missing"), "");
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"dangling", "folder", "link", "pipe", "target"}))
      << "no temporary file is left behind";
}

// An append that the file system stops part-way (here a file size limit, as a full disk
// would) leaves the file as it was, not ending in half a record.
TEST_F(DataFolderFiles, AnAppendCutShortLeavesTheFileAsItWas) {
  const std::string path = dir_ / "levelData.json";
  const std::string before = "{\"level\":1}\n";
  ASSERT_TRUE(DataFolder::WriteAll(path, before));
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error that Append can handle.
  auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = old;
  // The file holds 12 bytes and the limit is 17, so 5 of the 100 new bytes fit before the write is
  // stopped. Only the soft limit is lowered, which allows it to be raised again afterwards.
  tight.rlim_cur = before.size() + 5;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const bool appended = DataFolder::Append(path, std::string(100, 'z'));
  // The limit binds the whole process, so it is lifted before any check can fail and write output.
  // That is why the result was kept in a variable.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(appended);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(log_.Contains(path)) << log_.All();
}

// The cause the player is told: the error a write met when it says, else what the folder is.
TEST(DataFolderCause, TheErrorOfAWriteNamesTheCause) {
  TempDir dir;
  const struct {
    int err;
    const char* cause;
  } cases[] = {
      {ENOSPC, "the disk is full"},
      {EDQUOT, "the disk is full"},
      {EROFS, "the data folder is read-only"},
      {EACCES, "the data folder is read-only"},
      {EPERM, "the data folder is read-only"},
      {EIO, ""},  // a writable folder: the error alone says nothing more
      {0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.err));
    // The folder is writable, so any cause given here can come from the error code alone. A code
    // of 0 stands for no known error.
    EXPECT_EQ(DataFolder::WhyUnwritable(dir.Path(), c.err), c.cause);
  }
}

// The lock is held by one owner at a time and freed with it.
TEST_F(DataFolderFiles, OneLockOnAFolderAtATime) {
  std::string why;
  // Held by pointer so that the test can destroy the holder half-way and see the lock freed.
  auto first = std::make_unique<DataFolder>(dir_.Path());
  ASSERT_EQ(first->Lock(why), DataFolder::LockResult::kLocked) << why;
  EXPECT_EQ(first->Lock(why), DataFolder::LockResult::kLocked) << "a second call by the holder";
  // Both objects live in one process, so the lock has to tell holders apart by object. A lock
  // owned by the process as a whole would let the second one in.
  DataFolder second(dir_.Path());
  EXPECT_EQ(second.Lock(why), DataFolder::LockResult::kHeldElsewhere);
  EXPECT_NE(why.find(dir_.Path()), std::string::npos) << why;
  first.reset();
  EXPECT_EQ(second.Lock(why), DataFolder::LockResult::kLocked) << why;
}

// Whatever stands where the lock file goes, one copy holds the folder and the next is turned
// away; what stands there is not followed, opened as a file or replaced.
TEST_F(DataFolderFiles, ALockFileThatIsNoFileStillKeepsOneHolder) {
  struct Case {
    const char* name;
    std::function<void(const std::string& lockPath)> make;
    std::filesystem::file_type type;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
       std::filesystem::file_type::directory},
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       std::filesystem::file_type::fifo},
      {"a link to nowhere", [](const std::string& p) { std::filesystem::create_symlink(p + ".target", p); },
       std::filesystem::file_type::symlink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row has a folder of its own, so whatever the row before put at the lock path is not in
    // the way.
    TempDir dir;
    const std::string lockPath = dir / "tessaro.lock";
    c.make(lockPath);
    std::string why;
    auto first = std::make_unique<DataFolder>(dir.Path());
    ASSERT_EQ(first->Lock(why), DataFolder::LockResult::kLocked) << why;
    DataFolder second(dir.Path());
    EXPECT_EQ(second.Lock(why), DataFolder::LockResult::kHeldElsewhere) << why;
    EXPECT_EQ(std::filesystem::symlink_status(lockPath).type(), c.type);
    // Opening a dangling link with leave to create would make its target. Just the link row could
    // leave such a file, but the check holds for all rows.
    EXPECT_FALSE(std::filesystem::exists(lockPath + ".target")) << "made through the link";
    first.reset();
    EXPECT_EQ(second.Lock(why), DataFolder::LockResult::kLocked) << why;
  }
}

// A copy that locks only the lock file (as earlier versions did) still keeps a second one out.
TEST_F(DataFolderFiles, AHolderOfTheLockFileAloneIsRespected) {
  const std::string lockPath = dir_ / "tessaro.lock";
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  // This takes the lock with a bare flock on the file and nothing on the folder, so the refusal
  // below can come only from the lock file.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  std::string why;
  {
    DataFolder folder(dir_.Path());
    EXPECT_EQ(folder.Lock(why), DataFolder::LockResult::kHeldElsewhere);
    EXPECT_NE(why.find("tessaro.lock"), std::string::npos) << why;
  }
  // The descriptor was not duplicated, so closing it frees the flock.
  close(fd);
  // The folder lock taken on the way was let go with the refusal.
  DataFolder folder(dir_.Path());
  EXPECT_EQ(folder.Lock(why), DataFolder::LockResult::kLocked) << why;
}

}  // namespace
