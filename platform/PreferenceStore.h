// The persistent key-value store of 32-bit integers that holds everything the game remembers.
#pragma once
#include <map>
#include <memory>
#include <string>

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  // A read without a default returns 0 for a missing key.
  virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
  // Durable when it returns: a process killed right after loses nothing.
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Every stored key and value, sorted by key (for dumps and diagnostics).
  virtual std::map<std::string, int> All() = 0;
};

// Keeps everything in memory; for unit tests.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int GetInt(const std::string& key, int defaultValue = 0) override;
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) override;
  void DeleteAll() override;
  std::map<std::string, int> All() override;

 private:
  std::map<std::string, int> values_;
};
