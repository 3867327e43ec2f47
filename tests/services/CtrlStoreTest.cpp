/*
 * Credits and debits coins through the static calls of CtrlStore and checks the stored balance,
 * the announcements and the refusals. A change goes to the bound currency storage; if it is
 * accepted, the controller in the scene forwards it as ON_COINS_CHANGE, which the fixture's
 * listener records. The controller declares the coin to the storage by the end of its first frame,
 * so the tests call loadManagers() before they expect a change to succeed. Balances belong to the
 * storage and not to the controller, so they outlast a scene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "platform/LocalCurrencyStorage.h"
#include "services/CtrlStore.h"
#include "services/PowerupPrices.h"
#include "services/RipenedStore.h"
#include "tests/support/TempFolder.h"

namespace {

using Quillmoor::Common::Event::EventListener;
using Quillmoor::Common::Event::EventManager;
using Quillmoor::Common::Event::HandlerTable;
using Quillmoor::Ripened::CtrlStore;
using Quillmoor::Ripened::Events;
using Quillmoor::Ripened::PowerupPrices;
using Quillmoor::Ripened::RipenedStore;

// Records the (balance, amountAdded) of every ON_COINS_CHANGE.
class CoinsListener : public EventListener {
 public:
  void onCoinsChange(int balance, int amountAdded) { seen.push_back({balance, amountAdded}); }
  const HandlerTable& handlers() const override {
    // Built once and shared by all listeners of this type.
    static const HandlerTable table = HandlerTable::For<CoinsListener>().on("onCoinsChange", &CoinsListener::onCoinsChange);
    return table;
  }
  std::vector<std::pair<int, int>> seen;
};

// A storage whose initialisation can fail, counting the attempts.
class FlakyStorage final : public platform::CurrencyStorage {
 public:
  bool initialize(const platform::StoreAssets& assets) override {
    // Counted before the outcome is decided, so failed attempts are included.
    ++attempts;
    // Returns without touching the inner storage, which therefore still reports itself as not
    // initialised and can be tried again.
    if (failing) return false;
    return inner->initialize(assets);
  }
  bool isInitialized() const override { return inner->isInitialized(); }
  int getBalance(std::string_view itemId) override { return inner->getBalance(itemId); }
  bool give(std::string_view itemId, int amount) override { return inner->give(itemId, amount); }
  bool take(std::string_view itemId, int amount) override { return inner->take(itemId, amount); }
  std::optional<engine::StoreFailure> problem() const override { return inner->problem(); }

  // Holds the real balances in memory; apart from initialize(), the methods pass straight through
  // to it.
  std::unique_ptr<platform::LocalCurrencyStorage> inner = platform::LocalCurrencyStorage::inMemory();
  bool failing = false;
  int attempts = 0;
};

class CtrlStoreTest : public ::testing::Test {
 protected:
  // Subscribes before any controller exists, so that the very first announcement is recorded too.
  CtrlStoreTest() { EventManager::StartListening(Events::ON_COINS_CHANGE, &listener); }

  // The "Managers" object of a freshly loaded play scene, after its first frame.
  CtrlStore& loadManagers() {
    // Can be called several times in one test. Each call adds a new object with its own
    // controller, as loading the scene again would.
    engine::GameObject& managers = world().CreateObject("Managers");
    CtrlStore& store = managers.AddComponent<CtrlStore>();
    engine.step(1.0f / 60);
    return store;
  }
  engine::World& world() { return engine.world(); }

  // The storages outlive the engine, as the app's do: the controllers listen to them until
  // the world goes.
  std::unique_ptr<platform::LocalCurrencyStorage> storage = platform::LocalCurrencyStorage::inMemory();
  platform::CurrencyStorage::Scope bound{*storage};
  FlakyStorage flaky;
  engine::Engine engine;
  CoinsListener listener;
};

TEST_F(CtrlStoreTest, FirstFrameDeclaresTheCoinAndEveryChangeIsAnnouncedWithTheBalanceAfterIt) {
  EXPECT_FALSE(CtrlStore::initialised());
  CtrlStore& store = loadManagers();
  ASSERT_TRUE(CtrlStore::initialised());
  EXPECT_EQ(CtrlStore::Instance(), &store);

  EXPECT_TRUE(CtrlStore::creditRipenedCoins(0)) << "a game without coins still credits";
  EXPECT_TRUE(CtrlStore::creditRipenedCoins(500));
  EXPECT_TRUE(CtrlStore::debitRipenedCoins(200));
  EXPECT_EQ(CtrlStore::getAvailableRipenedCoins(), 300);
  EXPECT_EQ(storage->getBalance("ripened_coin"), 300) << "the balance lives in the storage under the item id";
  // Each pair holds the balance after the change and the signed change: 0 + 0 = 0, 0 + 500 = 500,
  // 500 - 200 = 300. The credit of nothing is announced as well.
  EXPECT_EQ(listener.seen, (std::vector<std::pair<int, int>>{{0, 0}, {500, 500}, {300, -200}}));
}

TEST_F(CtrlStoreTest, ABalanceEqualToThePriceBuysItAndOneCoinLessIsRefused) {
  loadManagers();
  const PowerupPrices prices;
  // Paying for the wand leaves the price of the recycle bin less one coin: 300 - 1 = 299.
  ASSERT_TRUE(CtrlStore::creditRipenedCoins(prices.recycleBin + prices.magicWand - 1));
  ASSERT_TRUE(CtrlStore::debitRipenedCoins(prices.magicWand));
  // Drops the announcements of the set-up, so that an empty list below means the refused debit was
  // silent.
  listener.seen.clear();

  engine::Debug::Capture capture;
  EXPECT_FALSE(CtrlStore::debitRipenedCoins(prices.recycleBin));
  EXPECT_TRUE(capture.contains("taking 300 of 'ripened_coin' refused: the balance is only 299"));
  EXPECT_EQ(CtrlStore::getAvailableRipenedCoins(), 299);
  EXPECT_TRUE(listener.seen.empty()) << "a refused debit announces nothing";
  // The one missing coin brings the balance to exactly 300, and the purchase takes it to 0, so the
  // price may use up the whole balance.
  ASSERT_TRUE(CtrlStore::creditRipenedCoins(1));
  EXPECT_TRUE(CtrlStore::debitRipenedCoins(prices.recycleBin));
  EXPECT_EQ(listener.seen, (std::vector<std::pair<int, int>>{{300, 1}, {0, -300}}));
}

TEST_F(CtrlStoreTest, ADisabledControllerForwardsNothing) {
  CtrlStore& store = loadManagers();
  store.setEnabled(false);
  // The credit itself succeeds, because the storage takes the coins whether or not the controller
  // forwards the news.
  ASSERT_TRUE(CtrlStore::creditRipenedCoins(10));
  EXPECT_TRUE(listener.seen.empty());
  store.setEnabled(true);
  ASSERT_TRUE(CtrlStore::creditRipenedCoins(10));
  // The balance of 20 includes the 10 credited while the controller was off. Their announcement is
  // not made up for later.
  EXPECT_EQ(listener.seen, (std::vector<std::pair<int, int>>{{20, 10}}));
}

TEST_F(CtrlStoreTest, StorageIsInitialisedOnceAndAgainOnlyAfterAFailure) {
  platform::CurrencyStorage::Scope rebound(flaky);
  flaky.failing = true;
  engine::Debug::Capture capture;
  CtrlStore& first = loadManagers();
  EXPECT_FALSE(CtrlStore::initialised());
  EXPECT_TRUE(capture.contains("CtrlStore: the coin storage is not ready"));
  EXPECT_FALSE(CtrlStore::creditRipenedCoins(5)) << "nothing is claimed before the coin is declared";

  flaky.failing = false;
  // The failed controller goes first, so the second attempt belongs to a new one.
  world().Destroy(first.gameObject());
  loadManagers();
  // One failed attempt and one successful one. The third controller below adds none, because it
  // sees that the storage is initialised.
  EXPECT_EQ(flaky.attempts, 2) << "the next controller tries again";
  EXPECT_TRUE(CtrlStore::initialised());

  loadManagers();
  EXPECT_EQ(flaky.attempts, 2) << "a third controller finds the storage ready";
}

TEST_F(CtrlStoreTest, AStorageThatCannotKeepTheCoinsRefusesEveryChangeAndSaysWhy) {
  TempFolder folder;
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // storage opens the file.
  std::ofstream(folder / "ripen.db") << "the player's notes, not a store";
  engine::Debug::Capture capture;
  // Opening a file that is no database still yields a storage object. It can be initialised and
  // shows a balance of 0, but it refuses changes and can say why.
  auto unusable = platform::LocalCurrencyStorage::open(folder / "ripen.db");
  platform::CurrencyStorage::Scope rebound(*unusable);
  CtrlStore& store = loadManagers();
  EXPECT_TRUE(CtrlStore::initialised()) << "the coin is declared, so the balance can be shown";
  EXPECT_FALSE(capture.contains("CtrlStore: the coin storage is not ready"));
  EXPECT_FALSE(CtrlStore::creditRipenedCoins(40));
  // Even a debit of nothing is refused here, while a working storage accepts a credit of nothing.
  EXPECT_FALSE(CtrlStore::debitRipenedCoins(0));
  EXPECT_EQ(CtrlStore::getAvailableRipenedCoins(), 0);
  EXPECT_TRUE(listener.seen.empty()) << "a refused change announces nothing";
  EXPECT_EQ(CtrlStore::whyNotKept(), (folder / "ripen.db").string() + " is damaged (it is not a database)");
  EXPECT_TRUE(capture.contains("giving 40 of 'ripened_coin' refused: " + CtrlStore::whyNotKept()));
  world().Destroy(store.gameObject());  // it stops listening before the storage goes
  // The engine belongs to the fixture and outlives `unusable`, so a frame is run after Destroy
  // while that storage still exists.
  engine.step(1.0f / 60);
}

TEST(RipenedStoreTest, CatalogueHoldsTheOneCoin) {
  const RipenedStore store;
  EXPECT_EQ(store.GetVersion(), 2);
  // An ASSERT, because front() on an empty list would be undefined behaviour.
  ASSERT_EQ(store.GetCurrencies().size(), 1u);
  // Copied, so the checks do not depend on how long the returned list lives.
  const platform::VirtualCurrency coin = store.GetCurrencies().front();
  EXPECT_EQ(coin.name, "Ripened Coins");
  EXPECT_EQ(coin.description, "Ripened coins");
  // Balances are stored under this id. With another id, coins already saved would no longer be
  // found.
  EXPECT_EQ(coin.itemId, "ripened_coin");
  EXPECT_TRUE(store.GetCategories().empty());
}

}  // namespace
