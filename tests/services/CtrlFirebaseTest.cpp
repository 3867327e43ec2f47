/*
 * Holds back the configuration fetch, and in one test the dependency answer, to look at the
 * remote-config controller at each stage of its start-up. An available service starts the fetch
 * and the status becomes FETCHING. Once the fetch has finished, the next GetMultipliers call
 * activates the values, builds the three multiplier tables and makes the status READY. From then
 * on the score only selects one of the tables by two thresholds. Without the services the status
 * stays DISABLED and the built-in tables serve.
 */
#include "services/CtrlFirebase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "platform/LocalAppServices.h"
#include "platform/LocalPushMessaging.h"
#include "platform/LocalRemoteConfig.h"
#include "platform/PushInbox.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using Quillmoor::Ripened::CtrlFirebase;
using Status = CtrlFirebase::FirebaseConfigStatus;
using Multipliers = CtrlFirebase::Multipliers;

// Each table maps a multiplier to its weight in the draw. The weights of each default table add up
// to 100, but fetched ones need not: 50, 35 and 0 are accepted further down.
const Multipliers kDefault1{{2, 35}, {3, 35}, {4, 30}};
const Multipliers kDefault2{{2, 25}, {3, 25}, {4, 50}};
const Multipliers kDefault3{{2, 10}, {3, 30}, {4, 60}};

// A configuration source whose fetch waits until the test answers it.
class GatedSource final : public platform::ConfigSource {
 public:
  // Waits in slices of 5 ms because setting `cancelled` wakes nobody; the flag is noticed when a
  // slice ends. An answer that is already there wins over a cancellation.
  Answer fetch(const std::atomic<bool>& cancelled) override {
    std::unique_lock lock(mutex_);
    ++fetches;
    while (!answer_ && !cancelled) answered_.wait_for(lock, 5ms);
    return answer_ ? *answer_ : Answer{false, "cancelled"};
  }
  // May be called before the fetch begins, since the answer is stored and the fetch finds it. It
  // is never cleared, so later fetches return the same answer at once.
  void answer(Answer answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
    answered_.notify_all();
  }
  int fetches = 0;  // read after the fetch has finished

 private:
  std::mutex mutex_;
  std::condition_variable answered_;
  std::optional<Answer> answer_;
};

// App services that keep the continuation until the test lets them answer, on a thread.
class HeldAppServices final : public platform::AppServices {
 public:
  ~HeldAppServices() override {
    // Destroying a std::thread that is still joinable would end the program.
    if (thread_.joinable()) thread_.join();
  }
  void checkAndFixDependencies(Continuation continuation) override { continuation_ = std::move(continuation); }
  // Runs the continuation on another thread and returns only when it is done, so the caller can
  // check its effects directly. A check must have been requested before, or there is no
  // continuation to run.
  void answer(DependencyStatus status) {
    thread_ = std::thread([this, status] { continuation_(status); });
    thread_.join();
  }

 private:
  Continuation continuation_;
  std::thread thread_;
};

class CtrlFirebaseTest : public ::testing::Test {
 protected:
  // "Managers" with the controller, after the dependency check has answered and one frame.
  CtrlFirebase& startUp(const std::string& servicesAddress = "file:///ripen/config.json") {
    // Created here and not with the fixture, because each test chooses the address. The scope
    // refers to the services and so comes second.
    services.emplace(servicesAddress);
    servicesScope.emplace(*services);
    CtrlFirebase& firebase = engine.world().CreateObject("Managers").AddComponent<CtrlFirebase>();
    services->waitForAnswers();
    engine.step(1.0f / 60);
    return firebase;
  }

  // Answers the running fetch and waits until the service has its result.
  void finishFetch(platform::ConfigSource::Answer answer) {
    source->answer(std::move(answer));
    // A failed ASSERT leaves only this helper. The test is marked as failed but goes on with its
    // next line.
    ASSERT_TRUE(config.waitForFetch(3000ms));
  }

  // Returns a copy, while GetMultipliers hands out the controller's own table.
  Multipliers tables(CtrlFirebase& firebase, int score) { return firebase.GetMultipliers(score); }

  TempFolder data;
  // `config` takes ownership through its unique_ptr; this pointer only lets the tests reach the
  // source and is valid as long as `config` is.
  GatedSource* source = new GatedSource;
  platform::LocalRemoteConfig config{std::unique_ptr<platform::ConfigSource>(source)};
  platform::LocalPushMessaging push{data.path(), 5ms};
  platform::RemoteConfig::Binding::Scope configScope{config};
  platform::PushMessaging::Binding::Scope pushScope{push};
  std::optional<platform::LocalAppServices> services;
  std::optional<platform::AppServices::Binding::Scope> servicesScope;
  engine::Debug::Capture log;
  // Declared last and so destroyed first, while the configuration, push and app services are still
  // bound.
  engine::Engine engine;
};

TEST_F(CtrlFirebaseTest, UnavailableServicesLeaveItDisabledWithTheDefaultTables) {
  CtrlFirebase& firebase = startUp("");
  EXPECT_TRUE(log.contains("Could not resolve all Firebase dependencies: UnavailableDisabled"));
  EXPECT_EQ(firebase.status(), Status::DISABLED);
  // The scores 0, 500 and 1000 each fall into a different default band, so all three tables are
  // read.
  EXPECT_EQ(tables(firebase, 0), kDefault1);
  EXPECT_EQ(tables(firebase, 500), kDefault2);
  EXPECT_EQ(tables(firebase, 1000), kDefault3);
  EXPECT_EQ(firebase.status(), Status::DISABLED);
  EXPECT_EQ(source->fetches, 0) << "no fetch without the services";
  EXPECT_EQ(config.getValue("multipliers_change_level_1").source(), platform::RemoteConfigValue::Source::Static)
      << "no defaults are registered";
}

TEST_F(CtrlFirebaseTest, ReadersGetTheDefaultsWhileTheFetchRunsAndTheFetchedTablesOnceItHasFinished) {
  CtrlFirebase& firebase = startUp();
  ASSERT_EQ(firebase.status(), Status::FETCHING);
  EXPECT_EQ(tables(firebase, 0), kDefault1);
  EXPECT_EQ(firebase.status(), Status::FETCHING) << "a read during the fetch changes nothing";

  finishFetch({true, R"({"multiplier_level_0_value_2": 50, "multiplier_level_0_value_4": 0,
                        "multiplier_level_2_value_3": 70, "multipliers_change_level_1": 300})"});
  EXPECT_EQ(firebase.status(), Status::FETCHING) << "activation waits for the next read";
  // The fetched threshold is 300, so 299 is still in the first band and 300 opens the second. Only
  // fetched keys change: weight 3 is missing from the answer and stays 35, while an explicit 0 is
  // a valid weight and replaces 30.
  EXPECT_EQ(tables(firebase, 299), (Multipliers{{2, 50}, {3, 35}, {4, 0}}));
  EXPECT_EQ(firebase.status(), Status::READY);
  EXPECT_EQ(tables(firebase, 300), kDefault2);
  EXPECT_EQ(tables(firebase, 1000), (Multipliers{{2, 10}, {3, 70}, {4, 60}}));
  EXPECT_EQ(firebase.GetLongValue("multiplier_level_0_value_2"), 50);
}

TEST_F(CtrlFirebaseTest, AFailedFetchBuildsTheTablesFromTheDefaults) {
  CtrlFirebase& firebase = startUp();
  finishFetch({false, "no network"});
  EXPECT_EQ(tables(firebase, 0), kDefault1);
  // A failed fetch still ends in READY, since the registered defaults are enough to build the
  // tables.
  EXPECT_EQ(firebase.status(), Status::READY);
  EXPECT_EQ(firebase.threshold1(), 500);
  EXPECT_EQ(firebase.threshold2(), 1000);
  EXPECT_EQ(tables(firebase, 999), kDefault2);
  EXPECT_EQ(tables(firebase, 5000), kDefault3);
}

TEST_F(CtrlFirebaseTest, TheTablesAreBuiltOnceFromOneActivation) {
  CtrlFirebase& firebase = startUp();
  finishFetch({true, R"({"multiplier_level_0_value_2": 50})"});
  EXPECT_EQ(tables(firebase, 0).at(2), 50);
  // The source still holds its first answer, so this fetch needs no new one. Activation is then
  // called on the service itself, past the controller.
  const auto again = config.fetch();
  ASSERT_TRUE(config.waitForFetch(3000ms));
  config.activate();
  EXPECT_EQ(tables(firebase, 0).at(2), 50);
  EXPECT_EQ(&firebase.GetMultipliers(0), &firebase.level1Multipliers) << "the table itself, not a copy";
}

TEST_F(CtrlFirebaseTest, TheScoreSelectsTheBandByTheThresholds) {
  struct Case {
    const char* answer;
    int score;
    const Multipliers* expected;
  };
  // Thresholds in the wrong order: first 800, then 600. The first is compared first, so 700 is
  // below 800 and gets the first table, while 800 is below neither and gets the third. The second
  // band can no longer be reached; its weights of 1 would give it away if it were. Weight keys
  // count bands from 0, so level_1 there means the second table.
  const char* kSwapped =
      R"({"multipliers_change_level_1": 800, "multipliers_change_level_2": 600,
          "multiplier_level_1_value_2": 1, "multiplier_level_1_value_3": 1, "multiplier_level_1_value_4": 1})";
  const Case cases[] = {
      {"{}", 499, &kDefault1},   {"{}", 500, &kDefault2},       {"{}", 999, &kDefault2},
      {"{}", 1000, &kDefault3},  {"{}", -5, &kDefault1},        {kSwapped, 599, &kDefault1},
      {kSwapped, 700, &kDefault1}, {kSwapped, 800, &kDefault3}, {kSwapped, 100000, &kDefault3},
  };
  for (const Case& c : cases) {
    // Owned by bandConfig, as in the fixture.
    auto* gated = new GatedSource;
    platform::LocalRemoteConfig bandConfig{std::unique_ptr<platform::ConfigSource>(gated)};
    platform::RemoteConfig::Binding::Scope bound{bandConfig};
    platform::LocalAppServices available("file:///ripen/config.json");
    platform::AppServices::Binding::Scope servicesBound{available};
    // Declared after the configuration and the services of this pass, so it is destroyed before
    // them.
    engine::Engine bandEngine;  // a run of its own for each case
    CtrlFirebase& firebase = bandEngine.world().CreateObject("Managers").AddComponent<CtrlFirebase>();
    available.waitForAnswers();
    gated->answer({true, c.answer});
    ASSERT_TRUE(bandConfig.waitForFetch(3000ms));
    EXPECT_EQ(firebase.GetMultipliers(c.score), *c.expected) << c.answer << " score " << c.score;
  }
}

TEST_F(CtrlFirebaseTest, RemoteValuesThatCannotServeKeepTheirDefaults) {
  CtrlFirebase& firebase = startUp();
  // Refused one by one: a negative number, a text, a fraction, 2147483648 (one past the largest
  // int) and a threshold of 10000000000. The two weights of 2000000000 are valid singly but add up
  // to 4000000000, so their band is refused as a whole.
  finishFetch({true, R"({"multiplier_level_0_value_2": -3, "multiplier_level_0_value_3": "many",
                        "multiplier_level_0_value_4": 2.5,
                        "multiplier_level_1_value_2": 2000000000, "multiplier_level_1_value_3": 2000000000,
                        "multiplier_level_2_value_2": 2147483648,
                        "multipliers_change_level_2": 10000000000})"});
  EXPECT_EQ(tables(firebase, 0), kDefault1);
  EXPECT_EQ(tables(firebase, 700), kDefault2) << "a band adding up past the largest int keeps its defaults";
  EXPECT_EQ(tables(firebase, 1000), kDefault3);
  EXPECT_EQ(firebase.threshold2(), 1000);
  EXPECT_TRUE(log.contains("'multiplier_level_0_value_2' is not a whole number from 0 to 2147483647 (-3); it stays 35"));
  EXPECT_TRUE(log.contains("'multiplier_level_0_value_3' is not a whole number"));
  EXPECT_TRUE(log.contains("add up past 2147483647; the band keeps its defaults"));
  EXPECT_TRUE(log.contains("'multipliers_change_level_2' is not a whole number"));
}

// Tables changed before activation (by a caller, or left short) need not hold every
// multiplier: an unusable remote weight falls back to the table's own value, else to the key's
// registered default.
TEST_F(CtrlFirebaseTest, ATableWithoutSomeMultipliersFallsBackToTheDefaultsPerKey) {
  CtrlFirebase& firebase = startUp();
  // Traced for this table: 2 is fetched as -1, so its own 7 stays; 3 is fetched as a text and has
  // no own value, so the registered 35 is used; 4 was not fetched and gets its registered 30.
  firebase.level1Multipliers = {{2, 7}};
  firebase.level2Multipliers = {};
  // The unusable "x" leaves the table's own 1 for multiplier 4, not the registered 60; 2 and 3
  // come from the registered defaults.
  firebase.level3Multipliers = {{4, 1}};
  finishFetch({true, R"({"multiplier_level_0_value_2": -1, "multiplier_level_0_value_3": "many",
                        "multiplier_level_1_value_2": 2000000000, "multiplier_level_1_value_3": 2000000000,
                        "multiplier_level_2_value_4": "x"})"});
  EXPECT_EQ(tables(firebase, 0), (Multipliers{{2, 7}, {3, 35}, {4, 30}}));
  EXPECT_EQ(tables(firebase, 700), kDefault2) << "a band adding up past the largest int keeps its defaults";
  EXPECT_EQ(tables(firebase, 1000), (Multipliers{{2, 10}, {3, 30}, {4, 1}}));
  EXPECT_EQ(firebase.status(), Status::READY);
  EXPECT_TRUE(log.contains("'multiplier_level_0_value_3' is not a whole number from 0 to 2147483647 (many); it stays 35"));
}

TEST_F(CtrlFirebaseTest, PushMessagesAndTheTokenAreOnlyLogged) {
  startUp();
  ASSERT_TRUE(push.waitForDeliveries(0, 3000ms));
  EXPECT_TRUE(log.contains("Received a registration token"));
  EXPECT_FALSE(log.contains(push.token())) << "the token is not written to the log";

  std::string error;
  ASSERT_TRUE(platform::PushInbox(data.path()).post({"studio", {{"text", "hi"}}}, error)) << error;
  // A line break in the sender's name would start a log line of its own that looks like the
  // program's. It is written as '?', which keeps the message on one line.
  ASSERT_TRUE(platform::PushInbox(data.path()).post({"evil\nforged line", {}}, error)) << error;
  ASSERT_TRUE(push.waitForDeliveries(2, 3000ms));
  EXPECT_TRUE(log.contains("Received a new message from: studio"));
  EXPECT_TRUE(log.contains("Received a new message from: evil?forged line"));
}

TEST_F(CtrlFirebaseTest, AnAnswerAfterTheControllerHasGoneReachesNothingOfIt) {
  HeldAppServices held;
  platform::AppServices::Binding::Scope bound{held};
  {
    // The inner block destroys the engine, and the controller with it, before the dependency check
    // is answered.
    engine::Engine shortLived;
    shortLived.world().CreateObject("Managers").AddComponent<CtrlFirebase>();
    shortLived.step(1.0f / 60);
  }
  held.answer(platform::AppServices::DependencyStatus::Available);
  finishFetch({true, "{}"});
  // The late continuation still registers the defaults and starts the fetch. That work needs only
  // the configuration service, which outlives the controller.
  EXPECT_EQ(source->fetches, 1);
  EXPECT_EQ(config.getValue("multipliers_change_level_1").asLong(), 500) << "the defaults were still registered";
}

}  // namespace
