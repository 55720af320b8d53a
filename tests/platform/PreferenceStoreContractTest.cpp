// Behaviour every preference store must share, run against the memory and the SQLite store.
#include <climits>
#include <functional>
#include <memory>

#include "platform/PreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"
#include "StoreTestSupport.h"

namespace {

// Runs one set of expectations against two preference stores, so that code using the interface can
// rely on the same behaviour from either. Each parameter names a store and knows how to make one
// in a temporary folder; the fixture makes a new one before each test, which therefore starts
// empty. The tests then work through the interface alone.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<PreferenceStore>(const TempDir&)> make;
};

class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    store_ = GetParam().make(dir_);
    ASSERT_NE(store_, nullptr);
    // Opening the SQLite store can hand back a memory store when the file is unusable. The
    // contract would then pass without touching SQLite, so the concrete type is checked first.
    if (std::string(GetParam().name) == "Sqlite") {
      ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store_.get()), nullptr) << log_.All();
    }
  }
  // Declared before the store because members are destroyed in reverse order: the store closes its
  // file while the folder still exists.
  TempDir dir_;
  LogCapture log_;
  std::unique_ptr<PreferenceStore> store_;
};

TEST_P(PreferenceStoreContract, MissingKeyGivesTheReadersDefault) {
  EXPECT_EQ(store_->GetInt("myCoins"), 0);
  EXPECT_EQ(store_->GetInt("myCoins", 100), 100);
  EXPECT_EQ(store_->GetInt("unlockedLevel", -7), -7);
  // The reads above gave different defaults for this key, and none of them may have been stored.
  EXPECT_FALSE(store_->HasKey("myCoins"));
  EXPECT_TRUE(store_->All().empty());
}

TEST_P(PreferenceStoreContract, StoredValueWinsOverDefaultAndOverwrites) {
  store_->SetInt("portals", 4);
  EXPECT_TRUE(store_->HasKey("portals"));
  EXPECT_EQ(store_->GetInt("portals", 99), 4);
  store_->SetInt("portals", 3);
  EXPECT_EQ(store_->GetInt("portals", 99), 3);
  // Zero is a stored value, not a missing one.
  store_->SetInt("portals", 0);
  EXPECT_TRUE(store_->HasKey("portals"));
  EXPECT_EQ(store_->GetInt("portals", 99), 0);
}

TEST_P(PreferenceStoreContract, KeepsExtremeValuesExactly) {
  const std::pair<const char*, int> cases[] = {
      {"min", INT_MIN}, {"max", INT_MAX}, {"minus1", -1}, {"zero", 0}, {"clock", 260000000}};
  for (auto [key, value] : cases) store_->SetInt(key, value);
  // The default is none of the stored values, so a lost key cannot pass for a kept one.
  for (auto [key, value] : cases) EXPECT_EQ(store_->GetInt(key, 12345), value) << key;
}

TEST_P(PreferenceStoreContract, KeysAreCaseSensitiveAndExact) {
  store_->SetInt("LastLevel_key", 1);
  store_->SetInt("LastLevel_Key", 2);
  store_->SetInt("", 3);
  // The quotes and the semicolon would break out of a statement built by pasting the key into its
  // text; the key must be handled as plain data.
  store_->SetInt("key with spaces and 'quotes'; DROP TABLE preferences;--", 4);
  store_->SetInt("h\xC3\xA9x", 5);
  EXPECT_EQ(store_->GetInt("LastLevel_key"), 1);
  EXPECT_EQ(store_->GetInt("LastLevel_Key"), 2);
  EXPECT_EQ(store_->GetInt(""), 3);
  EXPECT_EQ(store_->GetInt("key with spaces and 'quotes'; DROP TABLE preferences;--"), 4);
  EXPECT_EQ(store_->GetInt("h\xC3\xA9x"), 5);
  EXPECT_FALSE(store_->HasKey("lastlevel_key"));
  EXPECT_EQ(store_->All().size(), 5u);
}

TEST_P(PreferenceStoreContract, AllListsEveryKeySorted) {
  store_->SetInt("t_stone", 1);
  store_->SetInt("myCoins", 140);
  store_->SetInt("M_Tutorial_Key", 1);
  store_->SetInt("myCoins", 150);
  // Sorting is by byte value, so the capital M comes before the small m. The key set twice appears
  // once, with its last value.
  std::map<std::string, int> expected{{"M_Tutorial_Key", 1}, {"myCoins", 150}, {"t_stone", 1}};
  EXPECT_EQ(store_->All(), expected);
  std::vector<std::string> order;
  for (auto& [k, v] : store_->All()) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::string>{"M_Tutorial_Key", "myCoins", "t_stone"}));
}

TEST_P(PreferenceStoreContract, DeleteAllEmptiesAndStoreStaysUsable) {
  store_->SetInt("myCoins", 100);
  store_->SetInt("firstLoad", 1);
  store_->DeleteAll();
  EXPECT_FALSE(store_->HasKey("myCoins"));
  EXPECT_EQ(store_->GetInt("firstLoad", 9), 9);
  EXPECT_TRUE(store_->All().empty());
  // This is the value the key had before the reset. A store that skips unchanged writes must have
  // forgotten it, or the key would stay missing.
  store_->SetInt("firstLoad", 1);
  EXPECT_EQ(store_->GetInt("firstLoad"), 1);
}

// The last argument turns the names into test name suffixes, so they must be unique and use only
// characters allowed there. SetUp also compares against "Sqlite", so renaming that entry would
// silently drop its type check.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStoreContract,
    ::testing::Values(
        StoreKind{"Memory", [](const TempDir&) { return std::make_unique<MemoryPreferenceStore>(); }},
        StoreKind{"Sqlite", [](const TempDir& d) { return SqlitePreferenceStore::Open(d / "prefs.db"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
