// The in-memory preference store that unit tests and the last-resort fallback use.
#include "platform/PreferenceStore.h"

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) { values_[key] = value; }

bool MemoryPreferenceStore::HasKey(const std::string& key) { return values_.count(key) != 0; }

void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

std::map<std::string, int> MemoryPreferenceStore::All() { return values_; }
