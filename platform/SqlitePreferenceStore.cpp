// The SQLite-backed preference store: validation at open, moving bad files aside, durable sets.
#include "platform/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "platform/DebugLog.h"

namespace {

// Marks the file as ours, so a database of some other program is never taken for one.
constexpr int kApplicationId = 0x54657373;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id=1415934835;"  // kApplicationId
    "PRAGMA user_version=1;";            // kSchemaVersion
static_assert(kApplicationId == 1415934835);
static_assert(kSchemaVersion == 1);

constexpr const char* kUpsert =
    "INSERT INTO preferences(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM preferences";
constexpr const char* kSelectAll = "SELECT key, value FROM preferences";

// Side files that belong to one database. A stale -wal or -journal next to a fresh database
// would be replayed into it, so they always travel with their database.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

struct StmtFree {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFree>;

enum class Verdict { kOk, kCorrupt, kFailed };

struct Attempt {
  Verdict verdict = Verdict::kFailed;
  bool fresh = false;
  std::string reason;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* deleteAll = nullptr;
  std::map<std::string, int> values;
};

// Damage to the file itself; anything else (permissions, locks, I/O) leaves the file alone.
Verdict Classify(int rc) {
  int primary = rc & 0xff;
  return (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) ? Verdict::kCorrupt : Verdict::kFailed;
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

void CloseWithoutTouchingFile(sqlite3* db) {
  if (!db) return;
  // Closing the last connection would otherwise checkpoint the WAL into a file we are about
  // to keep as evidence, changing its bytes.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db);
}

Attempt Fail(Attempt& a, Verdict v, std::string reason) {
  Attempt out;
  out.verdict = v;
  out.reason = std::move(reason);
  sqlite3_finalize(a.upsert);
  sqlite3_finalize(a.deleteAll);
  CloseWithoutTouchingFile(a.db);
  a.db = nullptr;
  a.upsert = a.deleteAll = nullptr;
  return out;
}

// Runs a one-value pragma or query and returns its first column as an integer.
int QueryInt(sqlite3* db, const char* sql, int* rcOut) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Stmt stmt(raw);
  int result = 0;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
      result = sqlite3_column_int(raw, 0);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  *rcOut = rc;
  return result;
}

// Returns the statement that failed to prepare, or null.
const char* PrepareAll(Attempt& a) {
  if (sqlite3_prepare_v3(a.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &a.upsert, nullptr) != SQLITE_OK)
    return "upsert";
  if (sqlite3_prepare_v3(a.db, kDeleteAll, -1, SQLITE_PREPARE_PERSISTENT, &a.deleteAll, nullptr) != SQLITE_OK)
    return "delete";
  return nullptr;
}

// A non-empty file without the SQLite magic is refused before SQLite sees it: SQLite would
// otherwise start using a -wal lying next to it and rewrite its -shm.
bool LacksSqliteHeader(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  char head[16] = {};
  ssize_t got = ::read(fd, head, sizeof head);
  ::close(fd);
  size_t n = got > 0 ? static_cast<size_t>(got) : 0;
  static const char kMagic[16] = "SQLite format 3";  // with its terminating zero: 16 bytes
  return n > 0 && (n < sizeof head || std::memcmp(head, kMagic, sizeof head) != 0);
}

Attempt TryOpen(const std::string& path) {
  Attempt a;
  if (LacksSqliteHeader(path)) return Fail(a, Verdict::kCorrupt, "not an SQLite database");
  int rc = sqlite3_open_v2(path.c_str(), &a.db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  if (rc != SQLITE_OK) return Fail(a, Classify(rc), "cannot open: " + Describe(a.db, rc));
  sqlite3_extended_result_codes(a.db, 1);
  // A second copy of the game may hold the write lock for a moment.
  sqlite3_busy_timeout(a.db, 2000);

  // Everything up to the schema check only reads, so a file found bad keeps its bytes.
  {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(a.db, "PRAGMA integrity_check", -1, &raw, nullptr);
    Stmt check(raw);
    if (rc != SQLITE_OK) return Fail(a, Classify(rc), "integrity check failed: " + Describe(a.db, rc));
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) return Fail(a, Classify(rc), "integrity check failed: " + Describe(a.db, rc));
    const char* first = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (!first || std::strcmp(first, "ok") != 0)
      return Fail(a, Verdict::kCorrupt, std::string("integrity check failed: ") + (first ? first : "?"));
  }

  int appId = QueryInt(a.db, "PRAGMA application_id", &rc);
  if (rc != SQLITE_OK) return Fail(a, Classify(rc), "cannot read header: " + Describe(a.db, rc));
  int version = QueryInt(a.db, "PRAGMA user_version", &rc);
  if (rc != SQLITE_OK) return Fail(a, Classify(rc), "cannot read header: " + Describe(a.db, rc));
  int objects = QueryInt(a.db, "SELECT count(*) FROM sqlite_schema", &rc);
  if (rc != SQLITE_OK) return Fail(a, Classify(rc), "cannot read schema: " + Describe(a.db, rc));

  bool fresh = objects == 0 && appId == 0 && version == 0;
  a.fresh = fresh;
  if (!fresh) {
    if (appId != kApplicationId)
      return Fail(a, Verdict::kCorrupt, "not a preference database (application id " + std::to_string(appId) + ")");
    if (version != kSchemaVersion)
      return Fail(a, Verdict::kCorrupt, "unknown schema version " + std::to_string(version));
    // Preparing also proves the table has the columns and the key constraint we rely on.
    if (const char* bad = PrepareAll(a)) {
      rc = sqlite3_errcode(a.db);
      Verdict v = (rc & 0xff) == SQLITE_ERROR ? Verdict::kCorrupt : Classify(rc);
      return Fail(a, v, std::string("wrong schema: ") + bad + ": " + Describe(a.db, rc));
    }
  }

  // WAL with synchronous=NORMAL: a commit appends its pages to the -wal file with write(),
  // so once SetInt returns the data is in the kernel and survives the process being killed
  // at any instant; the fsync is deferred to checkpoints, which keeps a set in the tens of
  // microseconds. The trade is that a power cut or kernel crash may drop the last few
  // commits (the file stays consistent). synchronous=FULL would fsync on every set: about six
  // times slower on the development machine, and far slower again on cheap flash storage.
  {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(a.db, "PRAGMA journal_mode=WAL", -1, &raw, nullptr);
    Stmt mode(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) return Fail(a, Classify(rc), "cannot set journal mode: " + Describe(a.db, rc));
    const char* got = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    // Some file systems cannot share memory between processes; rollback mode is still
    // durable against a killed process, only slower.
    if (!got || sqlite3_stricmp(got, "wal") != 0)
      DebugLog::Log("Preferences: write-ahead log unavailable for '" + path + "', using journal mode " +
                    (got ? got : "?"));
  }
  rc = sqlite3_exec(a.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(a, Classify(rc), "cannot set synchronous mode: " + Describe(a.db, rc));

  if (fresh) {
    rc = sqlite3_exec(a.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(a.db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(a.db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      std::string why = Describe(a.db, rc);
      sqlite3_exec(a.db, "ROLLBACK", nullptr, nullptr, nullptr);
      return Fail(a, Classify(rc), "cannot create schema: " + why);
    }
    if (const char* bad = PrepareAll(a))
      return Fail(a, Verdict::kFailed,
                  std::string("cannot prepare ") + bad + ": " + Describe(a.db, sqlite3_errcode(a.db)));
  }

  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(a.db, kSelectAll, -1, &raw, nullptr);
  Stmt select(raw);
  if (rc != SQLITE_OK) return Fail(a, Verdict::kCorrupt, "wrong schema: " + Describe(a.db, rc));
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    // Types first: reading a column as text converts it and makes its type unreliable.
    bool wellTyped = sqlite3_column_type(raw, 0) == SQLITE_TEXT && sqlite3_column_type(raw, 1) == SQLITE_INTEGER;
    sqlite3_int64 value = sqlite3_column_int64(raw, 1);
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
    // Only bound 32-bit ints are ever written; anything else was put there by hand.
    if (!wellTyped || value < INT32_MIN || value > INT32_MAX) {
      DebugLog::Log("Preferences: ignoring malformed entry '" + key + "' in '" + path + "'");
      continue;
    }
    a.values[key] = static_cast<int>(value);
  }
  if (rc != SQLITE_DONE) return Fail(a, Classify(rc), "cannot read preferences: " + Describe(a.db, rc));
  a.verdict = Verdict::kOk;
  return a;
}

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
  Attempt a = TryOpen(dbPath);
  if (a.verdict == Verdict::kCorrupt) {
    origin = StoreOrigin::kRecovered;
    std::string sides;
    std::optional<std::string> aside = MoveAside(dbPath, sides);
    if (!aside) return InMemory(dbPath, a.reason + "; it could not be moved aside and was left untouched");
    DebugLog::Warn("Preferences: database '" + dbPath + "' is unusable (" + a.reason + "); moved it to '" + *aside +
                  "'" + (sides.empty() ? "" : " with its " + sides + " files") + " and starting empty");
    a = TryOpen(dbPath);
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
  std::string why = Describe(db_, rc);
  if (problem_.empty()) problem_ = why;
  DebugLog::Warn("Preferences: could not save " + what + " to '" + path_ + "': " + why);
}

void SqlitePreferenceStore::BeginBatch() {
  if (batchDepth_++ > 0) return;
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
  int rc = sqlite3_step(deleteAll_);
  sqlite3_reset(deleteAll_);
  if (rc != SQLITE_DONE) NoteFailure("the deletion of every preference", rc);
}

std::map<std::string, int> SqlitePreferenceStore::All() { return cache_; }
