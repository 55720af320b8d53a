// The persistent key-value store of 32-bit integers that holds everything the game remembers.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>

// How a store came to be: what is kept beside it may be discarded only for one that opened.
enum class StoreOrigin {
  kOpened,       // an existing store, read back
  kCreated,      // a new, empty store where there was none
  kRecovered,    // the old store was unusable and moved aside; this one starts empty
  kUnavailable,  // no store could be used; values live in memory for this session only
};

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual StoreOrigin Origin() const { return StoreOrigin::kOpened; }
  // Why values are not being saved this session, or empty while every write has succeeded.
  virtual std::string SaveProblem() const { return {}; }
  // What the player is told of it where the store knows better than the data folder's state
  // (a browser's storage for the page), or empty.
  virtual std::string SaveProblemForPlayer() const { return {}; }
  // Sets between BeginBatch and the matching CommitBatch become durable together or not at
  // all; batches nest, and only the outermost commit writes.
  virtual void BeginBatch() {}
  virtual void CommitBatch() {}
  // A read without a default returns 0 for a missing key.
  virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
  // Durable when it returns: a process killed right after loses nothing.
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Every stored key and value, sorted by key (for dumps and diagnostics).
  virtual std::map<std::string, int> All() = 0;
};

// Keeps everything in memory: for unit tests, and as the stand-in when no database can be used.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  MemoryPreferenceStore() = default;
  // A stand-in for a store that could not be used, for the reason given.
  MemoryPreferenceStore(StoreOrigin origin, std::string problem) : origin_(origin), problem_(std::move(problem)) {}
  StoreOrigin Origin() const override { return origin_; }
  std::string SaveProblem() const override { return problem_; }
  int GetInt(const std::string& key, int defaultValue = 0) override;
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) override;
  void DeleteAll() override;
  std::map<std::string, int> All() override;

 private:
  std::map<std::string, int> values_;
  StoreOrigin origin_ = StoreOrigin::kOpened;
  std::string problem_;
};

// Holds a batch open for its lifetime.
class PreferenceBatch {
 public:
  explicit PreferenceBatch(PreferenceStore& store) : store_(store) { store_.BeginBatch(); }
  ~PreferenceBatch() { store_.CommitBatch(); }
  PreferenceBatch(const PreferenceBatch&) = delete;
  PreferenceBatch& operator=(const PreferenceBatch&) = delete;

 private:
  PreferenceStore& store_;
};
