// A by-name cache of drawn pictures that forgets what went unused and never grows past a bound.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Time is counted in draws. An entry unused for `idleDraws` goes at the next sweep; sweeps run
// every `sweepEvery` draws, and at every draw once `limit` entries are held, when entries not
// used in the current draw go as well until the cache is below the bound (counters that change
// every frame would otherwise pile up). `Release` frees what an entry owns (a texture) as it
// is dropped.
// What asking a cache to make something ahead came to: it was held already, it was made now,
// or making it has to wait for a later draw.
enum class Prepared { Held, Made, Later };

template <class Value, class Release>
class BoundedCache {
 public:
  BoundedCache(size_t limit, uint64_t idleDraws, uint64_t sweepEvery, Release release = Release{})
      : limit_(limit), idle_(idleDraws), every_(sweepEvery), release_(std::move(release)) {}
  ~BoundedCache() { Clear(); }
  BoundedCache(const BoundedCache&) = delete;
  BoundedCache& operator=(const BoundedCache&) = delete;

  // The entry, marked as used in draw `now`; nullptr when there is none.
  Value* Find(const std::string& key, uint64_t now) {
    auto it = slots_.find(key);
    if (it == slots_.end()) return nullptr;
    it->second.lastUse = now;
    return &it->second.value;
  }
  // The entry without marking it used (a look that must not keep it alive); nullptr when none.
  const Value* Peek(const std::string& key) const {
    auto it = slots_.find(key);
    return it == slots_.end() ? nullptr : &it->second.value;
  }
  // The entry, made from `Value{}` when there is none, marked as used in draw `now`.
  Value& Touch(const std::string& key, uint64_t now) {
    Slot& s = slots_[key];
    s.lastUse = now;
    return s.value;
  }
  Value& Insert(std::string key, Value value, uint64_t now) {
    auto [it, fresh] = slots_.try_emplace(std::move(key));
    if (!fresh) release_(it->second.value);
    it->second.value = std::move(value);
    it->second.lastUse = now;
    return it->second.value;
  }

  void Sweep(uint64_t now) {
    if (now % every_ != 0 && slots_.size() < limit_) return;
    for (auto it = slots_.begin(); it != slots_.end();) {
      if (it->second.lastUse + idle_ < now || (slots_.size() >= limit_ && it->second.lastUse != now)) {
        release_(it->second.value);
        it = slots_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Drops entries not used in draw `now`, the longest unused first, while `over()` holds.
  template <class Over>
  void TrimOldest(uint64_t now, Over over) {
    std::vector<std::pair<uint64_t, std::string>> order;
    for (const auto& [key, slot] : slots_)
      if (slot.lastUse != now) order.emplace_back(slot.lastUse, key);
    std::sort(order.begin(), order.end());
    for (const auto& [use, key] : order) {
      if (!over()) break;
      auto it = slots_.find(key);
      release_(it->second.value);
      slots_.erase(it);
    }
  }

  void Clear() {
    for (auto& [key, slot] : slots_) release_(slot.value);
    slots_.clear();
  }
  size_t Size() const { return slots_.size(); }

 private:
  struct Slot {
    Value value{};
    uint64_t lastUse = 0;
  };
  size_t limit_;
  uint64_t idle_, every_;
  Release release_;
  std::unordered_map<std::string, Slot> slots_;
};
