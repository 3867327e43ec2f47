#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/LocalCurrencyStorage.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Debug;
using platform::LocalCurrencyStorage;
using platform::VirtualCurrency;

const VirtualCurrency kCoin{"Coins", "Test coins", "coin"};

class OneCurrency final : public platform::StoreAssets {
 public:
  int GetVersion() const override { return 1; }
  std::vector<VirtualCurrency> GetCurrencies() const override { return {kCoin}; }
  std::vector<platform::VirtualCategory> GetCategories() const override { return {}; }
};

struct Change {
  std::string itemId;
  int balance;
  int amountAdded;
  friend bool operator==(const Change&, const Change&) = default;
};

// Runs SQL on the file through a connection of its own, as another process would.
void runSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  const std::string error = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(result, SQLITE_OK) << error;
}

class LocalCurrencyStorageTest : public ::testing::Test {
 protected:
  std::unique_ptr<LocalCurrencyStorage> openDeclared() {
    auto storage = LocalCurrencyStorage::open(file);
    EXPECT_TRUE(storage->initialize(OneCurrency{}));
    storage->addBalanceListener([this](const VirtualCurrency& currency, int balance, int amountAdded) {
      changes.push_back({currency.itemId, balance, amountAdded});
    });
    return storage;
  }

  TempFolder folder;
  std::filesystem::path file = folder / "ripen.db";
  std::vector<Change> changes;
};

TEST_F(LocalCurrencyStorageTest, BalancePersistsBesideThePreferencesAndEveryChangeIsAnnounced) {
  {
    auto prefs = engine::PreferenceStore::open(file);
    prefs->SetInt("kept", 7);
    ASSERT_TRUE(prefs->Save());
    auto storage = openDeclared();
    EXPECT_FALSE(storage->isInMemory());
    EXPECT_EQ(storage->getBalance("coin"), 0);
    EXPECT_TRUE(storage->give("coin", 250));
    EXPECT_TRUE(storage->take("coin", 200));
    EXPECT_TRUE(storage->give("coin", 0)) << "a credit of nothing is still a committed change";
  }
  EXPECT_EQ(changes, (std::vector<Change>{{"coin", 250, 250}, {"coin", 50, -200}, {"coin", 50, 0}}));

  auto reopened = LocalCurrencyStorage::open(file);
  EXPECT_FALSE(reopened->isInitialized());
  EXPECT_EQ(reopened->getBalance("coin"), 50) << "read before the catalogue is declared again";
  ASSERT_TRUE(reopened->initialize(OneCurrency{}));
  EXPECT_EQ(reopened->getBalance("coin"), 50) << "declaring again keeps the balance";
  EXPECT_EQ(engine::PreferenceStore::open(file)->GetInt("kept"), 7);
}

TEST_F(LocalCurrencyStorageTest, RefusedChangesLeaveTheBalanceAndAnnounceNothing) {
  auto storage = openDeclared();
  ASSERT_TRUE(storage->give("coin", 100));
  changes.clear();
  const struct {
    const char* name;
    bool give;
    const char* itemId;
    int amount;
    const char* logged;
  } cases[] = {
      {"a debit above the balance", false, "coin", 101, "taking 101 of 'coin' refused: the balance is only 100"},
      {"a negative credit", true, "coin", -5, "refused to give a negative amount (-5)"},
      {"a negative debit", false, "coin", -5, "refused to take a negative amount (-5)"},
      {"an undeclared currency", true, "gem", 1, "giving 1 of 'gem' refused: the currency is not declared"},
      {"a balance past the int range", true, "coin", std::numeric_limits<int>::max(), "would pass the largest one kept"},
  };
  for (const auto& test : cases) {
    Debug::Capture capture;
    const bool done = test.give ? storage->give(test.itemId, test.amount) : storage->take(test.itemId, test.amount);
    EXPECT_FALSE(done) << test.name;
    EXPECT_TRUE(capture.contains(test.logged)) << test.name;
  }
  EXPECT_EQ(storage->getBalance("coin"), 100);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(storage->take("coin", 100)) << "the whole balance can be spent";
  EXPECT_EQ(storage->getBalance("coin"), 0);
}

TEST_F(LocalCurrencyStorageTest, AChangeThatFailsToCommitIsReportedNotClaimed) {
  auto storage = openDeclared();
  ASSERT_TRUE(storage->give("coin", 40));
  changes.clear();
  runSql(file, "CREATE TRIGGER refuse BEFORE UPDATE ON coins BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
  Debug::Capture capture;
  EXPECT_FALSE(storage->give("coin", 10));
  EXPECT_FALSE(storage->take("coin", 10));
  EXPECT_TRUE(capture.contains("giving 10 of 'coin' failed (disk is full); the balance is unchanged"));
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(storage->getBalance("coin"), 40);

  runSql(file, "DROP TRIGGER refuse;");
  EXPECT_TRUE(storage->give("coin", 10)) << "the storage works again once the file does";
  EXPECT_EQ(changes, (std::vector<Change>{{"coin", 50, 10}}));
}

TEST_F(LocalCurrencyStorageTest, DamagedFileIsLeftAloneAndDamagedBalanceCountsAsZero) {
  { std::ofstream(file, std::ios::binary) << "not a database at all, but the player's file"; }
  {
    Debug::Capture capture;
    auto storage = LocalCurrencyStorage::open(file);
    EXPECT_TRUE(storage->isInMemory());
    EXPECT_TRUE(capture.contains("coins are kept in memory for this run and the file is left as it is"));
    ASSERT_TRUE(storage->initialize(OneCurrency{}));
    EXPECT_TRUE(storage->give("coin", 5));
  }
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a database at all, but the player's file");

  std::filesystem::remove(file);
  runSql(file, "CREATE TABLE coins (item_id TEXT PRIMARY KEY NOT NULL, balance NOT NULL) WITHOUT ROWID;"
               "INSERT INTO coins VALUES ('coin', 'lots');");
  Debug::Capture capture;
  auto storage = openDeclared();
  EXPECT_EQ(storage->getBalance("coin"), 0);
  EXPECT_TRUE(capture.contains("the stored balance of 'coin' is damaged; it counts as 0"));
  EXPECT_TRUE(storage->give("coin", 3));
  EXPECT_EQ(storage->getBalance("coin"), 3) << "a new balance replaces the damaged one";
}

// Two storages on one file (two processes, or the game and a tool) spending at once: every
// debit is checked and written in one transaction, so none is lost and none overdraws.
TEST_F(LocalCurrencyStorageTest, ConcurrentDebitsNeverOverdraw) {
  auto first = openDeclared();
  auto second = LocalCurrencyStorage::open(file);
  ASSERT_TRUE(second->initialize(OneCurrency{}));
  ASSERT_TRUE(first->give("coin", 100));
  std::atomic<int> spent{0};
  auto spend = [&spent](LocalCurrencyStorage& storage) {
    for (int i = 0; i < 40; ++i) {
      if (storage.take("coin", 3)) spent += 3;
    }
  };
  {
    Debug::Capture quiet;
    std::thread a([&] { spend(*first); });
    std::thread b([&] { spend(*second); });
    a.join();
    b.join();
  }
  EXPECT_EQ(spent.load(), 99);
  EXPECT_EQ(first->getBalance("coin"), 1);
  EXPECT_EQ(second->getBalance("coin"), 1);
}

}  // namespace
