// The preference store the game ships with: one SQLite database file, read through a cache.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Opens or creates the database at dbPath. A file that is not a usable preference
  // database is renamed to "<dbPath>.corrupt-<UTC time>" (never deleted) and a fresh one
  // is started; when no database can be used at all, an in-memory store is returned.
  // A database that holds values but cannot be written (a read-only folder, a full disk) is
  // read without writing a byte beside it, and those values are kept in memory from then on,
  // SaveProblem saying why. A path that is a symbolic link or anything but a regular file is
  // never opened (a named pipe would block the open). Every outcome other than a clean open
  // is logged. Never returns null.
  static std::unique_ptr<PreferenceStore> Open(const std::string& dbPath);

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) override;
  // Committed to the database before it returns.
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) override;
  void DeleteAll() override;
  std::map<std::string, int> All() override;
  StoreOrigin Origin() const override { return origin_; }
  std::string SaveProblem() const override { return problem_; }
  void BeginBatch() override;
  void CommitBatch() override;

  const std::string& DatabasePath() const { return path_; }

 private:
  SqlitePreferenceStore(std::string path, sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* deleteAll,
                        std::map<std::string, int> values, StoreOrigin origin);
  void NoteFailure(const std::string& what, int rc);

  std::string path_;
  sqlite3* db_;  // null for a database read as it stands, which is never written
  sqlite3_stmt* upsert_;
  sqlite3_stmt* deleteAll_;
  std::map<std::string, int> cache_;
  // Keys whose last write failed; an unchanged value is only skipped once it is on disk.
  std::set<std::string> unsaved_;
  StoreOrigin origin_;
  std::string problem_;
  int batchDepth_ = 0;
  bool batchOpen_ = false;  // a transaction was begun for the current batch
  std::set<std::string> batchKeys_;
};
