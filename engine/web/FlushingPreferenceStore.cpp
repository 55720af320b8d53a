// A preference store that asks for the page's storage to be flushed after every durable change.
#include "engine/web/FlushingPreferenceStore.h"

#include "engine/web/PageStorage.h"

// Passes calls on to the store it owns and asks PageStorage for a flush once a change is complete.
// depth_ counts open batches, so sets made inside one share a single flush at the outermost
// commit.
FlushingPreferenceStore::FlushingPreferenceStore(std::unique_ptr<PreferenceStore> inner) : inner_(std::move(inner)) {}

void FlushingPreferenceStore::BeginBatch() {
  ++depth_;
  inner_->BeginBatch();
}

void FlushingPreferenceStore::CommitBatch() {
  inner_->CommitBatch();
  // With two nested batches, the first commit takes depth_ from 2 to 1 without a flush; the second
  // reaches 0.
  if (depth_ > 0 && --depth_ == 0) Changed();
}

void FlushingPreferenceStore::SetInt(const std::string& key, int value) {
  inner_->SetInt(key, value);
  if (depth_ == 0) Changed();
}

void FlushingPreferenceStore::DeleteAll() {
  inner_->DeleteAll();
  if (depth_ == 0) Changed();
}

std::string FlushingPreferenceStore::SaveProblem() const {
  std::string inner = inner_->SaveProblem();
  return inner.empty() ? PageStorage::Problem() : inner;
}

std::string FlushingPreferenceStore::SaveProblemForPlayer() const {
  return inner_->SaveProblem().empty() ? PageStorage::Problem() : inner_->SaveProblemForPlayer();
}

void FlushingPreferenceStore::Changed() { PageStorage::RequestFlush(); }
