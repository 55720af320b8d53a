// Opening the preference database: the checks that tell a usable file from a damaged one,
// and the reads that take what a file holds without writing beside it.
#include "platform/SqliteOpenAttempt.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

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

struct StmtFree {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFree>;

using Attempt = SqliteOpenAttempt;
using Verdict = SqliteOpenAttempt::Verdict;
using Mode = SqliteOpenAttempt::Mode;

// Damage to the file itself; anything else (permissions, locks, I/O) leaves the file alone.
Verdict Classify(int rc) {
  int primary = rc & 0xff;
  return (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) ? Verdict::kCorrupt : Verdict::kFailed;
}

std::string Describe(sqlite3* db, int rc) { return SqliteOpenAttempt::Describe(db, rc); }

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
  out.sysErrno = a.db ? sqlite3_system_errno(a.db) : 0;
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

// Every well-formed entry of an open, checked database into the attempt.
Attempt ReadValues(const std::string& path, Attempt& a) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(a.db, kSelectAll, -1, &raw, nullptr);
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

// A path as an SQLite file name URI, every byte outside a few safe ones escaped.
std::string FileUri(const std::string& path, const char* query) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?" + query;
}

Attempt TryOpen(const std::string& path, Mode mode = Mode::kWrite) {
  Attempt a;
  if (LacksSqliteHeader(path)) return Fail(a, Verdict::kCorrupt, "not an SQLite database");
  const bool writing = mode == Mode::kWrite;
  int rc = writing ? sqlite3_open_v2(path.c_str(), &a.db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                                     nullptr)
                   : sqlite3_open_v2(FileUri(path, mode == Mode::kRead ? "mode=ro" : "mode=ro&immutable=1").c_str(), &a.db,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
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
  if (fresh && !writing) {
    a.verdict = Verdict::kOk;  // nothing stored, and nothing to make when reading only
    return a;
  }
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

  if (!writing) return ReadValues(path, a);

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

  return ReadValues(path, a);
}

uint64_t SizeOf(const std::string& path) { return SqliteOpenAttempt::SizeOf(path); }

void CloseAttempt(Attempt& a) {
  sqlite3_finalize(a.upsert);
  sqlite3_finalize(a.deleteAll);
  CloseWithoutTouchingFile(a.db);
  a.db = nullptr;
  a.upsert = a.deleteAll = nullptr;
}

// Reads what a database that cannot be written holds, writing nothing where it lies, and
// comes back closed, with the values when it succeeded. A plain read also takes in a
// write-ahead log left by a killed run, but needs its shared-memory file, which a read-only or
// full folder may not be able to make. Without a log or journal holding changes the file alone
// is the whole store; with one, a copy of them all in the temporary folder is opened instead,
// where its changes can be taken in as a normal open would.
Attempt ReadSnapshot(const std::string& path) {
  Attempt a = TryOpen(path, Mode::kRead);
  CloseAttempt(a);
  if (a.verdict == Verdict::kOk) return a;
  if (SizeOf(path + "-wal") == 0 && SizeOf(path + "-journal") == 0) {
    a = TryOpen(path, Mode::kReadImmutable);
    CloseAttempt(a);
    return a;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string dir = (fs::temp_directory_path(ec) / "tessaro-prefs-XXXXXX").string();
  if (ec || !::mkdtemp(dir.data())) return a;
  const std::string copy = dir + "/prefs.db";
  bool copied = fs::copy_file(path, copy, ec);
  for (const char* side : {"-wal", "-journal"})
    if (copied && SizeOf(path + side) > 0) copied = fs::copy_file(path + side, copy + side, ec);
  if (copied) {
    Attempt b = TryOpen(copy);
    CloseAttempt(b);
    if (b.verdict == Verdict::kOk) a = std::move(b);
  }
  fs::remove_all(dir, ec);
  return a;
}

}  // namespace

std::string SqliteOpenAttempt::Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

uint64_t SqliteOpenAttempt::SizeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
}

SqliteOpenAttempt SqliteOpenAttempt::Try(const std::string& path, Mode mode) { return TryOpen(path, mode); }

SqliteOpenAttempt SqliteOpenAttempt::Snapshot(const std::string& path) { return ReadSnapshot(path); }

void SqliteOpenAttempt::Close() { CloseAttempt(*this); }
