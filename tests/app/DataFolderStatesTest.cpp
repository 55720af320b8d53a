// A returning player's data folder in the states a disk, a mount or another program can leave
// it in, through the real binary: a folder the game cannot write still shows the stored
// progress and says why it can't be saved, leaving every stored byte as it was; a file of the
// folder that is not a regular file is neither waited on nor written through; and a second copy
// is refused whatever stands where the lock file goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PipedGame.h"
#include "RunnerPlayers.h"
#include "platform/DeviceClock.h"
#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;
using runner_test::PipedGame;
namespace fs = std::filesystem;

const char* const kRecords = "LevelSaves/levelData.json";
const std::vector<int> kBests = {14, 9, 23, 7, 11};

std::string BestsFile() {
  std::string s;
  for (size_t i = 0; i < kBests.size(); ++i)
    s += std::string(i ? "\n" : "") + R"({"level":)" + std::to_string(i + 1) + R"(,"_attributes":[{"Key":"Moves","Value":")" +
         std::to_string(kBests[i]) + R"("}]})";
  return s;
}

// A player past the tutorial with levels 1 to 5 solved, 345 coins and a best for each level,
// who took today's calendar gift, so that the menu shows with nothing over it.
void SeedPlayer(const std::string& dir) {
  runner_test::SeedPlayerPastTutorials(
      dir, {{"myCoins", 345},
            {"unlockedLevel", 6},
            {"LevelCountKey", 5},
            {"FileCheckKey", 1},
            {"WriteFileFirstTime", 1},
            {"playCount", 4},
            {"DailyGiftCollect_Time_Key", static_cast<int>(SystemClock().SecondsSince2017())}});
  fs::create_directories(dir + "/LevelSaves");
  WriteBytes(dir + "/" + kRecords, BestsFile());
}

// The bytes of everything that holds the player's progress (an empty log holds nothing).
std::map<std::string, std::string> Stored(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const char* name : {"prefs.db", "prefs.db-wal", kRecords}) {
    const std::string path = dir + "/" + name;
    if (fs::is_regular_file(fs::symlink_status(path)) && fs::file_size(path) > 0) out[name] = ReadBytes(path);
  }
  return out;
}

// The names whose bytes differ between two of the above.
std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : before)
    if (!after.count(name) || after.at(name) != bytes) names.push_back(name);
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) names.push_back(name);
  return names;
}

std::string Which(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/bin:/bin:/usr/sbin:/sbin";
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(at, end - at) + "/" + name;
    if (end > at && access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return "";
}

// The exit code of a command, its output thrown away.
int RunQuietly(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The words that run the game as a user without rights to a folder of this one's (nothing when
// this user has none over a folder it made read-only), or why no such user can be had here.
std::optional<std::vector<std::string>> Unprivileged(std::string& why) {
  if (geteuid() != 0) return std::vector<std::string>{};
  const std::string setpriv = Which("setpriv");
  if (setpriv.empty()) {
    why = "the tests run as root, which writes a read-only folder, and setpriv is not installed to run the game as "
          "another user";
    return std::nullopt;
  }
  std::vector<std::string> words = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
  std::vector<std::string> probe = words;
  probe.insert(probe.end(), {TESSARO_BINARY, "--version"});
  if (RunQuietly(probe) != 0) {
    why = "setpriv cannot run the game as user 65534 here (no such user in this namespace, or the build folder is "
          "closed to it)";
    return std::nullopt;
  }
  return words;
}

// Every folder and file under `dir` without (or with back) the owner's write permission.
void SetWritable(const std::string& dir, bool writable) {
  auto apply = [writable](const fs::path& p) {
    fs::perms w = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(p, writable ? fs::perms::owner_write : w, writable ? fs::perm_options::add : fs::perm_options::remove);
  };
  apply(dir);
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (!e.is_symlink()) apply(e.path());
}

// Mounts of the test's own, undone when it goes (or at Undo).
class TestMounts {
 public:
  ~TestMounts() { Undo(); }
  // Empty when mounted, else why not.
  std::string Tmpfs(const std::string& at, size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tessaro-test", at.c_str(), "tmpfs", 0, options.c_str()) != 0) return Refused("a small tmpfs");
    points_.push_back(at);
    return "";
  }
  std::string ReadOnlyBind(const std::string& at) {
    if (mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) return Refused("a bind mount");
    points_.push_back(at);
    if (mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return Refused("read-only");
    return "";
  }
  void Undo() {
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) umount2(it->c_str(), MNT_DETACH);
    points_.clear();
  }

 private:
  static std::string Refused(const char* what) {
    return std::string("this machine does not let the tests mount ") + what + ": " + std::strerror(errno);
  }
  std::vector<std::string> points_;
};

// Fills the file system of `dir` to its last block.
::testing::AssertionResult FillUp(const std::string& dir) {
  const std::string path = dir + "/filler";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return ::testing::AssertionFailure() << "cannot make " << path;
  std::setvbuf(f, nullptr, _IONBF, 0);
  const std::string block(4096, 'f');
  while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
  }
  while (std::fwrite("f", 1, 1, f) == 1) {
  }
  std::fclose(f);
  struct statvfs vs {};
  if (statvfs(dir.c_str(), &vs) != 0 || vs.f_bfree != 0)
    return ::testing::AssertionFailure() << "the file system of " << dir << " still has room";
  return ::testing::AssertionSuccess();
}

struct GameRun {
  std::optional<json> menu;  // the dump at the main menu
  std::string err;
  int code = -1;
};

class FolderStates : public ::testing::Test {
 protected:
  void SetUp() override {
    // Open to a game run as another user.
    fs::permissions(root_.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(data_);
  }

  // One run to the main menu, a few frames more there (a warning shows once every behaviour
  // has started) and out.
  GameRun RunToMain(const std::string& err, const std::vector<std::string>& runAs = {}) {
    GameRun r;
    PipedGame g(data_, io_ / "xdg", io_ / err, 3, TESSARO_BINARY, runAs);
    if (g.Started()) {
      auto d = g.FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
      if (d && g.Send("frames 5")) d = g.Dump();
      if (d && (*d)["menu"] == "MAIN") r.menu = d;
    }
    r.code = g.Finish();
    r.err = ReadBytes(io_ / err);
    return r;
  }

  TempDir root_, io_;
  const std::string data_ = root_ / "data";
  TestMounts mounts_;  // after the folders: undone before they are removed
};

std::string Message(const json& dump) { return dump["texts"].value("txtMessage", ""); }

// What makes the folder unwritable for the first of two runs; the second finds it writable.
enum class Unwritability { kNoPermission, kReadOnlyMount, kFullDisk, kNoFileSize };

struct UnwritableCase {
  const char* name;
  Unwritability how;
  bool afterKill;            // a run killed right after a change left it in the store's log
  bool withoutSharedMemory;  // ... and the log's shared-memory file was lost as well
  const char* cause;         // what the message box gives as the reason
  // Every stored byte stays as it was. Not so on a full disk whose store could still be opened
  // for writing (its log already had room): the log's pages may then move into the database
  // file, holding the same values.
  bool sameBytes = true;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableFolder : public FolderStates, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableFolder, ShowsTheStoredProgressSaysWhyAndKeepsEveryStoredByte) {
  const UnwritableCase& c = GetParam();
  if (c.how == Unwritability::kFullDisk)
    if (std::string why = mounts_.Tmpfs(data_, 1 << 20); !why.empty()) GTEST_SKIP() << why;
  SeedPlayer(data_);
  int coins = 345;
  if (c.afterKill) {
    PipedGame killed(data_, io_ / "xdg", io_ / "killed", 3);
    ASSERT_TRUE(killed.Started());
    auto d = killed.FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
    ASSERT_TRUE(d && (*d)["menu"] == "MAIN") << killed.ErrTail();
    ASSERT_TRUE(killed.Send("pref myCoins 400"));
    ASSERT_TRUE(killed.Dump());
    killed.Kill();
    killed.Finish();
    ASSERT_GT(fs::file_size(data_ + "/prefs.db-wal"), 0u) << "the killed run left nothing in the store's log";
    coins = 400;
    if (c.withoutSharedMemory) fs::remove(data_ + "/prefs.db-shm");
  }

  std::vector<std::string> runAs;
  switch (c.how) {
    case Unwritability::kNoPermission: {
      std::string why;
      auto words = Unprivileged(why);
      if (!words) GTEST_SKIP() << why;
      runAs = *words;
      SetWritable(data_, false);
      break;
    }
    case Unwritability::kReadOnlyMount:
      if (std::string why = mounts_.ReadOnlyBind(data_); !why.empty()) GTEST_SKIP() << why;
      break;
    case Unwritability::kFullDisk:
      ASSERT_TRUE(FillUp(data_));
      break;
    case Unwritability::kNoFileSize:
      // No file may grow; the signal that would end the game for it is ignored, as a shell's
      // limit leaves it.
      runAs = {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 0 && exec \"$@\"", "sh"};
      break;
  }
  const auto stored = Stored(data_);

  GameRun first = RunToMain("first", runAs);
  ASSERT_TRUE(first.menu) << "the first run never reached the menu\n" << first.err;
  EXPECT_EQ((*first.menu)["coins"], coins) << first.err;
  EXPECT_EQ((*first.menu)["prefs"].value("unlockedLevel", 1), 6);
  EXPECT_EQ((*first.menu)["moves"], json(kBests));
  EXPECT_EQ(Message(*first.menu), std::string("Progress can't be saved: ") + c.cause + ".") << first.err;
  // Standard error goes to a file, which a limit on file sizes stops as well.
  if (c.how != Unwritability::kNoFileSize) {
    EXPECT_NE(first.err.find("Progress can't be saved in '" + data_ + "': " + c.cause), std::string::npos) << first.err;
  }
  EXPECT_EQ(first.code, 0) << first.err;
  if (c.sameBytes) {
    EXPECT_EQ(Changed(stored, Stored(data_)), std::vector<std::string>{});
  }

  switch (c.how) {
    case Unwritability::kNoPermission: SetWritable(data_, true); break;
    case Unwritability::kReadOnlyMount: mounts_.Undo(); break;
    case Unwritability::kFullDisk: fs::remove(data_ + "/filler"); break;
    case Unwritability::kNoFileSize: break;
  }
  GameRun second = RunToMain("second");
  ASSERT_TRUE(second.menu) << "the second run never reached the menu\n" << second.err;
  EXPECT_EQ((*second.menu)["coins"], coins) << second.err;
  EXPECT_EQ((*second.menu)["prefs"].value("unlockedLevel", 1), 6);
  EXPECT_EQ((*second.menu)["moves"], json(kBests));
  EXPECT_EQ(Message(*second.menu), "") << second.err;
  // The unsaved run's own start was not counted, and the writable one's was.
  EXPECT_EQ((*second.menu)["prefs"]["playCount"], (*first.menu)["prefs"]["playCount"]);
  EXPECT_EQ(ReadBytes(data_ + "/" + kRecords), BestsFile());
}

const char* const kReadOnly = "the data folder is read-only";
INSTANTIATE_TEST_SUITE_P(
    States, UnwritableFolder,
    ::testing::Values(
        UnwritableCase{"NoWritePermission", Unwritability::kNoPermission, false, false, kReadOnly},
        UnwritableCase{"NoWritePermissionAfterAKilledRun", Unwritability::kNoPermission, true, false, kReadOnly},
        UnwritableCase{"NoWritePermissionAfterAKilledRunLostItsSharedMemoryFile", Unwritability::kNoPermission, true,
                       true, kReadOnly},
        UnwritableCase{"ReadOnlyMount", Unwritability::kReadOnlyMount, false, false, kReadOnly},
        UnwritableCase{"ReadOnlyMountAfterAKilledRun", Unwritability::kReadOnlyMount, true, false, kReadOnly},
        UnwritableCase{"FullDisk", Unwritability::kFullDisk, false, false, "the disk is full"},
        UnwritableCase{"FullDiskAfterAKilledRun", Unwritability::kFullDisk, true, false, "the disk is full", false},
        // Neither read-only nor full: the reason is the plain one.
        UnwritableCase{"NoFileMayGrow", Unwritability::kNoFileSize, false, false,
                       "a file in the data folder can't be written"}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

// A pipe or a link where one of the game's own files goes: the game starts and plays as ever,
// says what stands there, and neither waits on it, writes through it nor replaces it.
struct OddFileCase {
  const char* name;
  const char* file;
  bool link;  // a link to a file outside the folder; otherwise a named pipe
};

void PrintTo(const OddFileCase& c, std::ostream* os) { *os << c.name; }

class OddFile : public FolderStates, public ::testing::WithParamInterface<OddFileCase> {};

TEST_P(OddFile, IsNeitherWaitedOnNorWrittenThrough) {
  const OddFileCase& c = GetParam();
  SeedPlayer(data_);
  const std::string path = data_ + "/" + c.file, target = root_ / "elsewhere.txt";
  // The pipe has a reader, so that a game that did open it would show by what arrives there
  // rather than by waiting for one.
  int reader = -1;
  if (c.link) {
    WriteBytes(target, "kept\n");
    fs::create_symlink(target, path);
  } else {
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
  }
  const auto type = fs::symlink_status(path).type();

  PipedGame g(data_, io_ / "xdg", io_ / "err", 3);
  ASSERT_TRUE(g.Started());
  auto menu = g.FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
  ASSERT_TRUE(menu && (*menu)["menu"] == "MAIN") << g.ErrTail();
  EXPECT_EQ((*menu)["coins"], 345);
  EXPECT_EQ((*menu)["moves"], json(kBests));
  // A level start is reported to the analytics log.
  ASSERT_TRUE(g.Send("press GameController.BtnPlay"));
  auto level = g.FramesUntil(10, 300, [](const json& j) { return j["menu"] == "IN_GAME"; });
  ASSERT_TRUE(level && (*level)["menu"] == "IN_GAME") << g.ErrTail();
  EXPECT_EQ(g.Finish(), 0) << g.ErrTail();

  const std::string err = ReadBytes(io_ / "err");
  EXPECT_NE(err.find("'" + path + "'"), std::string::npos) << err;
  EXPECT_NE(err.find(c.link ? "symbolic link" : "named pipe"), std::string::npos) << err;
  EXPECT_EQ(fs::symlink_status(path).type(), type) << "replaced";
  if (c.link) {
    EXPECT_EQ(ReadBytes(target), "kept\n");
  } else {
    char buf[256];
    EXPECT_LE(read(reader, buf, sizeof buf), 0) << "written into the pipe";
    close(reader);
  }
}

INSTANTIATE_TEST_SUITE_P(
    GamesOwnFiles, OddFile,
    ::testing::Values(OddFileCase{"PipeAtTheLog", "tessaro.log", false},
                      OddFileCase{"LinkAtTheLog", "tessaro.log", true},
                      OddFileCase{"PipeAtTheAnalyticsLog", "analytics-events.jsonl", false},
                      OddFileCase{"LinkAtTheAnalyticsLog", "analytics-events.jsonl", true},
                      OddFileCase{"PipeAtThePendingReminders", "pending-reminders.json", false},
                      OddFileCase{"LinkAtThePendingReminders", "pending-reminders.json", true}),
    [](const ::testing::TestParamInfo<OddFileCase>& info) { return std::string(info.param.name); });

// Whatever stands where the lock file goes, a second copy on the folder is refused at once and
// the first copy's progress is what it saved.
TEST_F(FolderStates, ASecondCopyIsRefusedWhateverStandsAtTheLockFile) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"a link to nowhere", [](const std::string& p) { fs::create_symlink(p + ".target", p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data_);
    SeedPlayer(data_);
    const std::string lock = data_ + "/tessaro.lock";
    c.make(lock);
    const auto type = fs::symlink_status(lock).type();

    PipedGame first(data_, io_ / "xdg", io_ / "err1", 3);
    ASSERT_TRUE(first.Started());
    auto d = first.FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
    ASSERT_TRUE(d && (*d)["menu"] == "MAIN") << first.ErrTail();

    PipedGame second(data_, io_ / "xdg", io_ / "err2", 4);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Finish(), 1) << ReadBytes(io_ / "err2");
    EXPECT_NE(ReadBytes(io_ / "err2").find("another copy of the game is already using the data folder"),
              std::string::npos)
        << ReadBytes(io_ / "err2");

    ASSERT_TRUE(first.Send("pref myCoins 400"));
    ASSERT_TRUE(first.Dump());
    EXPECT_EQ(first.Finish(), 0) << first.ErrTail();

    GameRun again = RunToMain("err3");
    ASSERT_TRUE(again.menu) << again.err;
    EXPECT_EQ((*again.menu)["coins"], 400);
    EXPECT_EQ((*again.menu)["moves"], json(kBests));
    EXPECT_EQ(fs::symlink_status(lock).type(), type);
    EXPECT_FALSE(fs::exists(fs::symlink_status(lock + ".target"))) << "made through the link";
  }
}

}  // namespace
