// One attempt at opening the preference database file: what it found, and the open connection
// with every stored value when it succeeded.
#pragma once
#include <cstdint>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

struct SqliteOpenAttempt {
  // kCorrupt is damage to the file itself; kFailed anything else (permissions, locks, I/O,
  // a full disk), which leaves the file alone.
  enum class Verdict { kOk, kCorrupt, kFailed };
  // kRead never writes a byte of the folder; kReadImmutable also skips the shared-memory file a
  // read needs beside a database kept with a write-ahead log, which a read-only or full folder
  // cannot hold, and so must only be used when no log holds changes.
  enum class Mode { kWrite, kRead, kReadImmutable };

  Verdict verdict = Verdict::kFailed;
  bool fresh = false;  // the file held no schema (a new or empty database)
  std::string reason;
  int sysErrno = 0;  // the system's error behind a failure, when there was one
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* deleteAll = nullptr;
  std::map<std::string, int> values;

  // Opens and checks the file; kWrite also makes a fresh file a preference database.
  static SqliteOpenAttempt Try(const std::string& path, Mode mode = Mode::kWrite);
  // Reads what a database that cannot be written holds, writing nothing where it lies; comes
  // back closed, with the values when it succeeded.
  static SqliteOpenAttempt Snapshot(const std::string& path);
  // Lets the connection go without checkpointing its log into the file.
  void Close();

  static std::string Describe(sqlite3* db, int rc);
  // The size of a regular file; 0 when missing or anything else.
  static uint64_t SizeOf(const std::string& path);
};
