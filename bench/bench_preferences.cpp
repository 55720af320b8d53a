// Cost of the SQLite preference store's durable write and cached read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/SqlitePreferenceStore.h"

namespace {

// A store in a fresh temporary folder, removed when the benchmark ends.
struct BenchStore {
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    store = SqlitePreferenceStore::Open(dir + "/prefs.db");
  }
  ~BenchStore() {
    store.reset();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
  std::unique_ptr<PreferenceStore> store;
};

void BM_SqliteSetInt(benchmark::State& state) {
  BenchStore b;
  if (!dynamic_cast<SqlitePreferenceStore*>(b.store.get())) {
    state.SkipWithError("no SQLite store");
    return;
  }
  // A catalogue-sized store, and a value that changes every time so each set is a real commit.
  for (int i = 0; i < 30; ++i) b.store->SetInt("key" + std::to_string(i), i);
  int value = 0;
  for (auto _ : state) b.store->SetInt("myCoins", ++value);
  benchmark::DoNotOptimize(b.store->GetInt("myCoins"));
}
BENCHMARK(BM_SqliteSetInt);

void BM_SqliteGetInt(benchmark::State& state) {
  BenchStore b;
  for (int i = 0; i < 30; ++i) b.store->SetInt("key" + std::to_string(i), i);
  b.store->SetInt("myCoins", 100);
  for (auto _ : state) benchmark::DoNotOptimize(b.store->GetInt("myCoins", 0));
}
BENCHMARK(BM_SqliteGetInt);

}  // namespace
