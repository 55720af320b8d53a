// A preference store that asks for the page's storage to be flushed after every durable change.
#pragma once
#include <memory>

#include "platform/PreferenceStore.h"

class FlushingPreferenceStore final : public PreferenceStore {
 public:
  explicit FlushingPreferenceStore(std::unique_ptr<PreferenceStore> inner);
  StoreOrigin Origin() const override { return inner_->Origin(); }
  // The page's storage failing (tessaro-page.js) is a save problem too: the data folder in
  // memory takes every write, and none reaches the browser's storage.
  std::string SaveProblem() const override;
  std::string SaveProblemForPlayer() const override;
  void BeginBatch() override;
  void CommitBatch() override;
  int GetInt(const std::string& key, int defaultValue = 0) override { return inner_->GetInt(key, defaultValue); }
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) override { return inner_->HasKey(key); }
  void DeleteAll() override;
  std::map<std::string, int> All() override { return inner_->All(); }

 private:
  void Changed();
  std::unique_ptr<PreferenceStore> inner_;
  int depth_ = 0;  // open batches: a set inside one is durable only at the outermost commit
};
