#include "platform/LocalRemoteConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/log/Debug.h"
#include "platform/HttpConfigSource.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using platform::LocalRemoteConfig;
using platform::RemoteConfigValue;

// The answers below change `weight` but not `threshold`, which shows that a default survives when
// the fetched values do not mention it.
const platform::RemoteConfig::Defaults kDefaults{{"weight", 35}, {"threshold", 500}};

// Waits for the fetch's result as a frame loop would, without blocking on it.
bool finish(const engine::AsyncResult<bool>& fetch, std::chrono::milliseconds limit = 5000ms) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!fetch.isDone()) {
    // Giving up lets the caller's ASSERT_TRUE fail where the test would otherwise hang.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

std::unique_ptr<LocalRemoteConfig> httpConfig(const LoopbackHttpServer& server, std::chrono::milliseconds timeout = 5000ms) {
  auto config = LocalRemoteConfig::forAddress(server.url(), timeout);
  config->setDefaults(kDefaults);
  return config;
}

TEST(LocalRemoteConfigTest, DefaultsUntilTheFetchedValuesAreActivated) {
  LoopbackHttpServer server({200, R"({"weight": 50, "extra": "on"})"});
  const auto config = httpConfig(server);
  EXPECT_EQ(config->getValue("weight").asLong(), 35);
  EXPECT_EQ(config->getValue("weight").source(), RemoteConfigValue::Source::Default);
  // A key with neither a default nor a fetched value still yields a value object, marked Static.
  EXPECT_EQ(config->getValue("unknown").source(), RemoteConfigValue::Source::Static);

  const auto fetch = config->fetch();
  ASSERT_TRUE(finish(fetch));
  EXPECT_TRUE(fetch.value());
  EXPECT_EQ(config->getValue("weight").asLong(), 35) << "fetched values wait for activation";

  EXPECT_TRUE(config->activate().value());
  EXPECT_EQ(config->getValue("weight").asLong(), 50);
  EXPECT_EQ(config->getValue("weight").source(), RemoteConfigValue::Source::Remote);
  EXPECT_EQ(config->getValue("threshold").asLong(), 500);
  EXPECT_TRUE(config->getValue("extra").asBool());
}

TEST(LocalRemoteConfigTest, AValueThatCannotBeUsedKeepsItsDefaultWithAWarningAndTheRestIsUsed) {
  LoopbackHttpServer server({200, R"({"weight": 1e999, "threshold": 700, "nested": {"x": 1}})"});
  const auto config = httpConfig(server);
  engine::Debug::Capture log;
  const auto fetch = config->fetch();
  ASSERT_TRUE(finish(fetch));
  EXPECT_TRUE(fetch.value());
  EXPECT_TRUE(config->activate().value());
  EXPECT_EQ(config->getValue("weight").asLong(), 35);
  EXPECT_EQ(config->getValue("weight").source(), RemoteConfigValue::Source::Default);
  EXPECT_EQ(config->getValue("threshold").asLong(), 700);
  EXPECT_TRUE(log.contains("the value of 'weight' is a number out of range; it keeps its default"));
  EXPECT_TRUE(log.contains("the value of 'nested' is not a number, text or boolean"));
}

TEST(LocalRemoteConfigTest, FailedFetchesKeepTheDefaultsAndSayWhy) {
  struct Case {
    const char* name;
    LoopbackHttpServer::Reply reply;
    const char* logged;
  };
  // The 404 carries a valid JSON object, so the status alone makes it fail. The oversized answer
  // has 300 * 1024 = 307200 bytes, above the limit of 262144.
  const Case cases[] = {
      {"not found", {404, "{}"}, "the fetch failed (the server answered 404); the defaults stay"},
      {"not JSON", {200, "{\"weight\": "}, "the answer is not a configuration (not JSON); the defaults stay"},
      {"an array", {200, "[50]"}, "the answer is not a configuration (not a JSON object); the defaults stay"},
      {"too large", {200, std::string(300 * 1024, ' ')}, "the answer is larger than 256 KiB"},
  };
  for (const Case& c : cases) {
    LoopbackHttpServer server(c.reply);
    const auto config = httpConfig(server);
    engine::Debug::Capture log;
    const auto fetch = config->fetch();
    ASSERT_TRUE(finish(fetch)) << c.name;
    EXPECT_FALSE(fetch.value()) << c.name;
    // With nothing fetched there is nothing to activate, so the answer is false and `weight` stays
    // 35.
    EXPECT_FALSE(config->activate().value()) << c.name;
    EXPECT_EQ(config->getValue("weight").asLong(), 35) << c.name;
    EXPECT_TRUE(log.contains(c.logged)) << c.name;
  }
}

TEST(LocalRemoteConfigTest, AFetchThatHangsTimesOut) {
  // This reply hangs, so the fetch has to end through its own 300 ms timeout; the 3000 ms for
  // finish() leave room for a slow machine.
  LoopbackHttpServer server({200, "{}", 0ms, true});
  const auto config = httpConfig(server, 300ms);
  const auto fetch = config->fetch();
  ASSERT_TRUE(finish(fetch, 3000ms));
  EXPECT_FALSE(fetch.value());
}

TEST(LocalRemoteConfigTest, GoingAwayCancelsAHangingFetchPromptly) {
  LoopbackHttpServer server({200, "{}", 0ms, true});
  // With a timeout of a minute, an end within one second can only come from destroying the
  // configuration.
  auto config = httpConfig(server, 60000ms);
  const auto fetch = config->fetch();
  while (server.requests() == 0) std::this_thread::sleep_for(1ms);
  const auto start = std::chrono::steady_clock::now();
  config.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
  // The result outlives the configuration and must be completed with false, or whoever still polls
  // it would wait forever.
  ASSERT_TRUE(fetch.isDone());
  EXPECT_FALSE(fetch.value());
}

TEST(LocalRemoteConfigTest, AFetchWhileOneRunsSharesItsResult) {
  // The 100 ms delay keeps the first fetch running while the second is asked for.
  LoopbackHttpServer server({200, R"({"weight": 50})", 100ms});
  const auto config = httpConfig(server);
  const auto first = config->fetch();
  const auto second = config->fetch();
  ASSERT_TRUE(finish(first));
  // Not waited for separately: a shared result is done as soon as the first one is.
  EXPECT_TRUE(second.isDone());
  EXPECT_EQ(server.requests(), 1);
}

TEST(LocalRemoteConfigTest, ReadsAFileAndRefusesWhatIsNoRegularFile) {
  TempFolder folder;
  std::ofstream(folder / "config.json") << R"({"weight": 42})";
  const std::pair<std::string, bool> cases[] = {
      {(folder / "config.json").string(), true},
      {"file://" + (folder / "config.json").string(), true},
      {folder.path().string(), false},
      {(folder / "missing.json").string(), false},
      {"/dev/zero", false},
  };
  for (const auto& [address, fetched] : cases) {
    const auto config = LocalRemoteConfig::forAddress(address, 1000ms);
    config->setDefaults(kDefaults);
    engine::Debug::Capture quiet;
    const auto fetch = config->fetch();
    ASSERT_TRUE(finish(fetch)) << address;
    EXPECT_EQ(fetch.value(), fetched) << address;
    config->activate();
    EXPECT_EQ(config->getValue("weight").asLong(), fetched ? 42 : 35) << address;
  }
}

TEST(LocalRemoteConfigTest, WithoutASourceTheFetchFailsAtOnce) {
  LocalRemoteConfig config(nullptr);
  engine::Debug::Capture log;
  const auto fetch = config.fetch();
  // No finish() beforehand: the result has to be complete when fetch() returns.
  ASSERT_TRUE(fetch.isDone());
  EXPECT_FALSE(fetch.value());
}

}  // namespace
