#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/LocalCurrencyStorage.h"
#include "tests/support/DamagedPage.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnusableDataFolders.h"

namespace {

using engine::Debug;
using platform::LocalCurrencyStorage;
using platform::VirtualCurrency;

// The third value is the item id, which the calls and the coins table use as the key.
const VirtualCurrency kCoin{"Coins", "Test coins", "coin"};

// The smallest catalogue that works: "coin" is declared, so any other id, such as "gem", stands
// for an undeclared currency.
class OneCurrency final : public platform::StoreAssets {
 public:
  int GetVersion() const override { return 1; }
  std::vector<VirtualCurrency> GetCurrencies() const override { return {kCoin}; }
  std::vector<platform::VirtualCategory> GetCategories() const override { return {}; }
};

std::string fileContents(const std::filesystem::path& path) {
  // A missing path or a folder gives an empty text, so a caller can compare before and after even
  // when there is no file.
  if (!std::filesystem::is_regular_file(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry under `folder` with the contents of its files.
std::map<std::filesystem::path, std::string> folderContents(const std::filesystem::path& folder) {
  std::map<std::filesystem::path, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // Folders are listed too, with empty contents, so a newly made empty folder or file also makes
    // two listings differ.
    contents[entry.path()] = fileContents(entry.path());
  }
  return contents;
}

// One announcement as a listener hears it: the balance after the change and the signed amount.
// Taking 200 from 250 gives a balance of 50 and an amount of -200.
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
  // Copied before sqlite3_free releases the message; SQLite leaves the pointer null when there was
  // no error.
  const std::string error = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  // Checked last, because ASSERT returns from the function and the connection has to be closed
  // even when the SQL failed.
  ASSERT_EQ(result, SQLITE_OK) << error;
}

class LocalCurrencyStorageTest : public ::testing::Test {
 protected:
  // Opens the fixture's file, declares the currency and starts recording. The listener holds the
  // fixture, which outlives a storage kept in a test body.
  std::unique_ptr<LocalCurrencyStorage> openDeclared() {
    auto storage = LocalCurrencyStorage::open(file);
    EXPECT_TRUE(storage->initialize(OneCurrency{}));
    storage->addBalanceListener([this](const VirtualCurrency& currency, int balance, int amountAdded) {
      changes.push_back({currency.itemId, balance, amountAdded});
    });
    return storage;
  }

  TempFolder folder;
  // Has to stay below `folder`, since members are initialized in the order of their declaration.
  std::filesystem::path file = folder / "ripen.db";
  std::vector<Change> changes;
};

TEST_F(LocalCurrencyStorageTest, BalancePersistsBesideThePreferencesAndEveryChangeIsAnnounced) {
  {
    // The preferences stay open on the same file while the coin storage works, and the saved value
    // is read back at the end to show that neither disturbed the other.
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
  // Forgets the credit that set up the balance, so that the list stays empty unless a refused
  // change is announced.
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
  // The balance is 100 in each case. Adding the largest int to it would give 2147483747, which no
  // longer fits, so the sum has to be checked before it is stored.
  for (const auto& test : cases) {
    Debug::Capture capture;
    const bool done = test.give ? storage->give(test.itemId, test.amount) : storage->take(test.itemId, test.amount);
    EXPECT_FALSE(done) << test.name;
    EXPECT_TRUE(capture.contains(test.logged)) << test.name;
  }
  EXPECT_EQ(storage->getBalance("coin"), 100);
  EXPECT_TRUE(changes.empty());
  // The boundary beside the refused debit of 101: exactly the balance is allowed and leaves 0.
  EXPECT_TRUE(storage->take("coin", 100)) << "the whole balance can be spent";
  EXPECT_EQ(storage->getBalance("coin"), 0);
}

TEST_F(LocalCurrencyStorageTest, AChangeThatFailsToCommitIsReportedNotClaimed) {
  auto storage = openDeclared();
  ASSERT_TRUE(storage->give("coin", 40));
  changes.clear();
  // The trigger makes each update of the table fail with this text, which takes the place of a
  // real write error. Reading still works, so the balance can be compared afterwards.
  runSql(file, "CREATE TRIGGER refuse BEFORE UPDATE ON coins BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
  Debug::Capture capture;
  EXPECT_FALSE(storage->give("coin", 10));
  EXPECT_FALSE(storage->take("coin", 10));
  EXPECT_TRUE(capture.contains("giving 10 of 'coin' failed: " + file.string() +
                               " failed (disk is full); the balance is unchanged"));
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(storage->getBalance("coin"), 40);
  // The failure stays on record after the call, until a later change is committed.
  EXPECT_EQ(storage->whyNotKept(), file.string() + " failed (disk is full)");

  // The same storage object is used on, so it has to recover without being opened again.
  runSql(file, "DROP TRIGGER refuse;");
  EXPECT_TRUE(storage->give("coin", 10)) << "the storage works again once the file does";
  EXPECT_EQ(changes, (std::vector<Change>{{"coin", 50, 10}}));
  EXPECT_FALSE(storage->problem()) << "a committed change clears the failure";
}

// A storage that cannot keep its balances refuses every change, says why and leaves the file
// as it was; `expectBalance` is what it still reads.
void expectEveryChangeRefused(LocalCurrencyStorage& storage, const std::filesystem::path& file, int expectBalance,
                              const std::string& why) {
  // Taken before the first call, so that a write by initialize() would show as well as one by
  // give() or take().
  const std::string before = fileContents(file);
  ASSERT_TRUE(storage.problem());
  EXPECT_NE(storage.whyNotKept().find(why), std::string::npos) << storage.whyNotKept();
  EXPECT_TRUE(storage.initialize(OneCurrency{})) << "the catalogue is declared without writing";
  std::vector<Change> heard;
  storage.addBalanceListener([&heard](const VirtualCurrency& currency, int balance, int amountAdded) {
    heard.push_back({currency.itemId, balance, amountAdded});
  });
  Debug::Capture capture;
  EXPECT_FALSE(storage.give("coin", 5));
  // A zero amount is refused too, although on a working storage it counts as a committed change.
  EXPECT_FALSE(storage.take("coin", 0));
  EXPECT_TRUE(capture.contains("giving 5 of 'coin' refused: " + storage.whyNotKept() + "; the balance is unchanged"));
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(storage.getBalance("coin"), expectBalance);
  // Compared inside EXPECT_TRUE, so that a failure does not print the whole binary file.
  EXPECT_TRUE(fileContents(file) == before) << "the file was changed";
}

TEST_F(LocalCurrencyStorageTest, AFileOrPathThatCannotHoldTheCoinsIsLeftAloneAndRefusesEveryChange) {
  std::vector<UnusableDataFolder> cases = unusableDataFolders();
  // A valid database whose coins table has no balance column: it opens as SQLite but cannot be
  // used as a coin store.
  cases.push_back({"a coins table of another shape",
                   [](const TempFolder& dir) {
                     runSql(dir / "ripen.db", "CREATE TABLE coins (id, amount); INSERT INTO coins VALUES ('coin', 9);");
                     return dir.path();
                   },
                   "ripen.db is not a coin store: its tables have another shape (no such column: balance)"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::filesystem::path store = c.prepare(dir) / "ripen.db";
    // Listed after the preparation and before the opening, so any difference at the end comes from
    // the storage.
    const auto before = folderContents(dir.path());
    Debug::Capture capture;
    auto storage = LocalCurrencyStorage::open(store);
    // Without a usable file the storage still answers, with 0 for each balance, so callers get an
    // object and not a null pointer.
    EXPECT_TRUE(storage->isInMemory());
    EXPECT_TRUE(capture.contains("CurrencyStorage: cannot open " + store.string() + ": " + storage->whyNotKept() +
                                 "; the balances read as 0"));
    expectEveryChangeRefused(*storage, store, 0, c.why);
    EXPECT_TRUE(folderContents(dir.path()) == before) << "nothing is made or changed (afile/.. must not lead beside afile)";
  }
}

class DamagedCoinFile : public LocalCurrencyStorageTest {
 protected:
  // A file with a balance of 70 and enough preferences to fill pages of their own.
  void SetUp() override {
    // Both stores are locals, so they are closed when SetUp ends and the test damages a file that
    // nobody holds open.
    auto storage = openDeclared();
    ASSERT_TRUE(storage->give("coin", 70));
    auto prefs = engine::PreferenceStore::open(file);
    // Fifty values of 100 characters come to more than 5000 bytes.
    for (int i = 0; i < 50; ++i) prefs->SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(prefs->Save());
  }

  // A store of this process that has the damaged file open: the file is then not salvaged
  // (that would replace it under the store), so what the storage makes of damage shows.
  std::unique_ptr<engine::PreferenceStore> holdOpen() const {
    std::optional<engine::StoreFailure> failure;
    return engine::PreferenceStore::openReadOnly(file, failure);
  }
};

TEST_F(DamagedCoinFile, ABalanceOnASoundPageIsStillReadButNothingIsWritten) {
  damagePage(file, rootPageOf(file, "prefs"));
  const auto held = holdOpen();
  Debug::Capture capture;
  auto storage = LocalCurrencyStorage::open(file);
  EXPECT_FALSE(storage->isInMemory());
  EXPECT_TRUE(capture.contains("CurrencyStorage: " + file.string() + " is damaged"));
  EXPECT_EQ(storage->problem()->cause(), engine::StoreFailure::Cause::Damaged);
  expectEveryChangeRefused(*storage, file, 70, " is damaged (");
}

TEST_F(DamagedCoinFile, ABalanceOnADamagedPageReadsAsZeroAndIsNeverReplaced) {
  damagePage(file, rootPageOf(file, "coins"));
  const auto held = holdOpen();
  auto storage = LocalCurrencyStorage::open(file);
  Debug::Capture capture;
  EXPECT_EQ(storage->getBalance("coin"), 0);
  EXPECT_TRUE(capture.contains("CurrencyStorage: reading the balance of 'coin' failed: "));
  EXPECT_EQ(storage->storedBalance("coin").state, LocalCurrencyStorage::StoredBalance::State::Unreadable);
  expectEveryChangeRefused(*storage, file, 0, " is damaged (");
}

TEST(LocalCurrencyStorageOnAReadOnlyDisk, TheBalanceIsReadButNoChangeIsClaimed) {
  ScratchMount disk(1024 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs here: " << disk.why();
  {
    // The block closes the storage before the disk turns read-only, with the 30 coins already
    // committed.
    auto storage = LocalCurrencyStorage::open(disk / "ripen.db");
    ASSERT_TRUE(storage->initialize(OneCurrency{}));
    ASSERT_TRUE(storage->give("coin", 30));
  }
  ASSERT_TRUE(disk.setReadOnly(true));
  auto storage = LocalCurrencyStorage::open(disk / "ripen.db");
  EXPECT_EQ(storage->problem()->cause(), engine::StoreFailure::Cause::ReadOnly);
  expectEveryChangeRefused(*storage, disk / "ripen.db", 30, "is read-only");
  ASSERT_TRUE(disk.setReadOnly(false));
}

TEST_F(LocalCurrencyStorageTest, ReadOnlyOpeningTellsWhatIsStoredAndChangesNothing) {
  std::optional<engine::StoreFailure> failure;
  EXPECT_FALSE(LocalCurrencyStorage::openReadOnly(file, failure)) << "a missing file is not created";
  EXPECT_FALSE(std::filesystem::exists(file));
  // Creates the file with the preferences alone, which gives a store that has no coins table yet.
  engine::PreferenceStore::open(file);
  using State = LocalCurrencyStorage::StoredBalance::State;
  EXPECT_EQ(LocalCurrencyStorage::openReadOnly(file, failure)->storedBalance("coin").state, State::NoTable);

  openDeclared()->give("coin", 12);
  // SQLite keeps text that is no number as text, so this row exists but holds no balance.
  runSql(file, "INSERT INTO coins VALUES ('gem', 'lots');");
  auto reader = LocalCurrencyStorage::openReadOnly(file, failure);
  ASSERT_TRUE(reader) << failure->message();
  const auto coin = reader->storedBalance("coin");
  EXPECT_EQ(coin.state, State::Kept);
  EXPECT_EQ(coin.balance, 12);
  // A damaged row is reported with its raw text, while an id without a row is Absent; neither is
  // passed off as a kept 0.
  const auto gem = reader->storedBalance("gem");
  EXPECT_EQ(gem.state, State::Damaged);
  EXPECT_EQ(gem.text, "lots");
  EXPECT_EQ(reader->storedBalance("pearl").state, State::Absent);
  expectEveryChangeRefused(*reader, file, 12, "is open for reading only");
}

TEST_F(LocalCurrencyStorageTest, ADamagedBalanceCountsAsZeroAndTheNextChangeReplacesIt) {
  // The table is made before the storage opens the file. Its balance column has no type, so SQLite
  // keeps the text as it is.
  runSql(file, "CREATE TABLE coins (item_id TEXT PRIMARY KEY NOT NULL, balance NOT NULL) WITHOUT ROWID;"
               "INSERT INTO coins VALUES ('coin', 'lots');");
  Debug::Capture capture;
  auto storage = openDeclared();
  EXPECT_EQ(storage->getBalance("coin"), 0);
  EXPECT_TRUE(capture.contains("the stored balance of 'coin' is damaged; it counts as 0"));
  // The damaged value counts as 0, so the credit gives 0 + 3 = 3. Here only the value is bad; on a
  // damaged page nothing would be written.
  EXPECT_TRUE(storage->give("coin", 3));
  EXPECT_EQ(storage->getBalance("coin"), 3) << "a new balance replaces the damaged one";
}

// Two storages on one file (two processes, or the game and a tool) spending at once: every
// debit is checked and written in one transaction, so none is lost and none overdraws.
TEST_F(LocalCurrencyStorageTest, ConcurrentDebitsNeverOverdraw) {
  auto first = openDeclared();
  // Opened without the fixture's listener, so `changes` is filled only through `first`, which a
  // single thread spends from.
  auto second = LocalCurrencyStorage::open(file);
  ASSERT_TRUE(second->initialize(OneCurrency{}));
  ASSERT_TRUE(first->give("coin", 100));
  std::atomic<int> spent{0};
  auto spend = [&spent](LocalCurrencyStorage& storage) {
    // Both threads together try 80 debits of 3, or 240 coins, far more than the 100 there are, so
    // they compete for the last ones.
    for (int i = 0; i < 40; ++i) {
      if (storage.take("coin", 3)) spent += 3;
    }
  };
  {
    // Takes up the messages of the refused debits.
    Debug::Capture quiet;
    std::thread a([&] { spend(*first); });
    std::thread b([&] { spend(*second); });
    a.join();
    b.join();
  }
  // 100 coins allow 33 debits of 3, which makes 99 and leaves 1. A lost update would make the sum
  // spent and the balance disagree.
  EXPECT_EQ(spent.load(), 99);
  EXPECT_EQ(first->getBalance("coin"), 1);
  EXPECT_EQ(second->getBalance("coin"), 1);
}

}  // namespace
