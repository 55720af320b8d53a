// The SQLite-backed preference store: moving bad files aside, reading ones it cannot write, durable sets.
#include "platform/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/DataFolder.h"
#include "platform/DebugLog.h"
#include "platform/SqliteOpenAttempt.h"

namespace {

// Side files that belong to one database. A stale -wal or -journal next to a fresh database
// would be replayed into it, so they always travel with their database.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

bool PathPresent(const std::string& p) {
  std::error_code ec;
  return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found && !ec;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Renames the database and its side files to a fresh "<path>.corrupt-<stamp>" name. The side
// files go first: if we are interrupted, a stale log must not be left beside a new database.
std::optional<std::string> MoveAside(const std::string& path, std::string& movedSides) {
  std::string base = path + ".corrupt-" + UtcStamp();
  std::string aside = base;
  for (int n = 2;; ++n) {
    bool taken = PathPresent(aside);
    for (const char* s : kSideSuffixes) taken = taken || PathPresent(aside + s);
    if (!taken) break;
    aside = base + "-" + std::to_string(n);
  }
  for (const char* s : kSideSuffixes) {
    std::string side = path + s;
    if (!PathPresent(side)) continue;
    if (std::rename(side.c_str(), (aside + s).c_str()) != 0) {
      DebugLog::Warn("Preferences: cannot move '" + side + "' to '" + aside + s + "': " + std::strerror(errno));
      return std::nullopt;
    }
    movedSides += movedSides.empty() ? s : std::string(", ") + s;
  }
  if (PathPresent(path) && std::rename(path.c_str(), aside.c_str()) != 0) {
    DebugLog::Warn("Preferences: cannot move '" + path + "' to '" + aside + "': " + std::strerror(errno));
    return std::nullopt;
  }
  return aside;
}

std::unique_ptr<PreferenceStore> InMemory(const std::string& path, const std::string& why) {
  DebugLog::Warn("Preferences: cannot use a database at '" + path + "' (" + why +
                "); keeping preferences in memory, nothing will be saved this session");
  return std::make_unique<MemoryPreferenceStore>(StoreOrigin::kUnavailable, why);
}

// What stands at the path when it is not a regular file (or missing), else empty.
std::string NotARegularFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : std::strerror(errno);
  if (S_ISREG(st.st_mode)) return "";
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  if (S_ISFIFO(st.st_mode)) return "it is a named pipe";
  if (S_ISSOCK(st.st_mode)) return "it is a socket";
  return "it is a device";
}

}  // namespace

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::Open(const std::string& dbPath) {
  if (dbPath.empty()) return InMemory(dbPath, "empty path");
  std::filesystem::path parent = std::filesystem::path(dbPath).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);  // a failure shows up as the open failing
  }

  // Neither moved aside nor opened: what stands there is not ours to touch.
  for (const std::string& p : {dbPath, dbPath + "-wal", dbPath + "-shm", dbPath + "-journal"}) {
    std::string what = NotARegularFile(p);
    if (!what.empty()) return InMemory(dbPath, "'" + p + "' is not a regular file: " + what);
  }
  StoreOrigin origin = StoreOrigin::kOpened;
  // A file that was there but held nothing is a lost store, not a new one.
  std::error_code sizeEc;
  bool wasEmptyFile = PathPresent(dbPath) && std::filesystem::file_size(dbPath, sizeEc) == 0 && !sizeEc;
  using Verdict = SqliteOpenAttempt::Verdict;
  SqliteOpenAttempt a = SqliteOpenAttempt::Try(dbPath);
  if (a.verdict == Verdict::kCorrupt) {
    origin = StoreOrigin::kRecovered;
    std::string sides;
    std::optional<std::string> aside = MoveAside(dbPath, sides);
    if (!aside) return InMemory(dbPath, a.reason + "; it could not be moved aside and was left untouched");
    DebugLog::Warn("Preferences: database '" + dbPath + "' is unusable (" + a.reason + "); moved it to '" + *aside +
                  "'" + (sides.empty() ? "" : " with its " + sides + " files") + " and starting empty");
    a = SqliteOpenAttempt::Try(dbPath);
  }
  // A file that cannot be opened for writing is opened for reading alone, without a word.
  if (a.verdict == Verdict::kOk && sqlite3_db_readonly(a.db, "main") == 1) {
    a.Close();
    a.verdict = Verdict::kFailed;
    a.reason = "the database file is read-only";
    a.sysErrno = 0;
  }
  if (a.verdict == Verdict::kFailed && origin == StoreOrigin::kOpened && SqliteOpenAttempt::SizeOf(dbPath) > 0) {
    // Stored progress that cannot be written (a read-only folder, a full disk) is still the
    // player's: it is shown, and kept in memory only from here on, the file left as it was.
    SqliteOpenAttempt snap = SqliteOpenAttempt::Snapshot(dbPath);
    if (snap.verdict == Verdict::kOk) {
      std::string folder = parent.empty() ? "." : parent.string();
      std::string why = DataFolder::WhyUnwritable(folder, a.sysErrno);
      why = (why.empty() ? "it cannot be written" : why) + " (" + a.reason + ")";
      DebugLog::Warn("Preferences: '" + dbPath + "' is read as it stands and not written: " + why +
                     "; nothing will be saved this session");
      auto* store = new SqlitePreferenceStore(dbPath, nullptr, nullptr, nullptr, std::move(snap.values), origin);
      store->problem_ = why;
      return std::unique_ptr<PreferenceStore>(store);
    }
    DebugLog::Log("Preferences: '" + dbPath + "' cannot be read either: " + snap.reason);
  }
  if (a.verdict != Verdict::kOk) return InMemory(dbPath, a.reason);
  if (origin == StoreOrigin::kOpened && a.fresh) {
    origin = wasEmptyFile ? StoreOrigin::kRecovered : StoreOrigin::kCreated;
    if (wasEmptyFile) DebugLog::Log("Preferences: database '" + dbPath + "' was an empty file; starting empty");
  }
  return std::unique_ptr<PreferenceStore>(
      new SqlitePreferenceStore(dbPath, a.db, a.upsert, a.deleteAll, std::move(a.values), origin));
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, sqlite3* db, sqlite3_stmt* upsert,
                                             sqlite3_stmt* deleteAll, std::map<std::string, int> values,
                                             StoreOrigin origin)
    : path_(std::move(path)),
      db_(db),
      upsert_(upsert),
      deleteAll_(deleteAll),
      cache_(std::move(values)),
      origin_(origin) {}

void SqlitePreferenceStore::NoteFailure(const std::string& what, int rc) {
  std::string why = SqliteOpenAttempt::Describe(db_, rc);
  if (problem_.empty()) {
    std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    std::string cause = DataFolder::WhyUnwritable(parent.empty() ? "." : parent.string(), sqlite3_system_errno(db_));
    problem_ = cause.empty() ? why : cause + " (" + why + ")";
  }
  DebugLog::Warn("Preferences: could not save " + what + " to '" + path_ + "': " + why);
}

void SqlitePreferenceStore::BeginBatch() {
  if (batchDepth_++ > 0 || !db_) return;
  batchKeys_.clear();
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  batchOpen_ = rc == SQLITE_OK;
  // Without a transaction every set still commits on its own.
  if (!batchOpen_) NoteFailure("a batch (cannot begin it)", rc);
}

void SqlitePreferenceStore::CommitBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  if (!batchOpen_) return;
  batchOpen_ = false;
  int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    for (const std::string& k : batchKeys_) unsaved_.erase(k);
    batchKeys_.clear();
    return;
  }
  std::string keys;
  for (const std::string& k : batchKeys_) keys += (keys.empty() ? "'" : ", '") + k + "'";
  NoteFailure("the batch of " + keys, rc);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  unsaved_.insert(batchKeys_.begin(), batchKeys_.end());
  batchKeys_.clear();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(deleteAll_);
  sqlite3_close_v2(db_);
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) {
  auto it = cache_.find(key);
  return it == cache_.end() ? defaultValue : it->second;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
  auto it = cache_.find(key);
  if (it != cache_.end() && it->second == value && unsaved_.count(key) == 0) return;
  // The cache takes the value even if the write fails: later reads must see it.
  cache_[key] = value;
  if (!db_) {
    unsaved_.insert(key);
    return;
  }
  int rc = key.size() > static_cast<size_t>(INT32_MAX)
               ? SQLITE_TOOBIG
               : sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, value);
  if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
  // Reset at once: a statement left mid-step would hold the database's read lock.
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (rc == SQLITE_DONE) {
    // Inside a batch the value is only saved once the batch commits.
    if (batchOpen_)
      batchKeys_.insert(key);
    else
      unsaved_.erase(key);
    return;
  }
  unsaved_.insert(key);
  NoteFailure("'" + key + "' = " + std::to_string(value), rc);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) { return cache_.count(key) != 0; }

void SqlitePreferenceStore::DeleteAll() {
  cache_.clear();
  unsaved_.clear();
  if (!db_) return;
  int rc = sqlite3_step(deleteAll_);
  sqlite3_reset(deleteAll_);
  if (rc != SQLITE_DONE) NoteFailure("the deletion of every preference", rc);
}

std::map<std::string, int> SqlitePreferenceStore::All() { return cache_; }
