#include "platform/LocalAnalytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/AnalyticsLog.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnusableDataFolders.h"

namespace {

using namespace std::chrono_literals;
using platform::AnalyticsLog;
using platform::LocalAnalytics;
using Parameters = platform::Analytics::Parameters;

// Every recorded event of the folder's store, oldest first.
std::vector<AnalyticsLog::Row> recorded(const std::filesystem::path& folder) {
  // A store that cannot be opened or read fails the running test and gives an empty list, so the
  // caller goes on to its own checks.
  std::optional<engine::StoreFailure> failure;
  const auto log = AnalyticsLog::open(folder / "ripen.db", failure);
  if (!log) {
    ADD_FAILURE() << failure->message();
    return {};
  }
  auto rows = log->eventsAfter(0, failure);
  // The failure may be unset even when there are no rows, so it is tested before its message is
  // read.
  EXPECT_TRUE(rows) << (failure ? failure->message() : "");
  return rows ? *rows : std::vector<AnalyticsLog::Row>{};
}

// Logs `count` events "n" whose only parameter "i" counts them from 0.
void logNumbered(platform::Analytics& analytics, int count) {
  for (int i = 0; i < count; ++i) analytics.logEvent("n", {{"i", i}});
}

// Whether the events of `rows` are "n" with i = 0, 1, 2, ... in order.
bool numberedInOrder(const std::vector<AnalyticsLog::Row>& rows) {
  // An empty or shortened list also passes, so callers check the number of rows as well.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].name != "n" || rows[i].parameters != Parameters{{"i", static_cast<std::int64_t>(i)}}) return false;
  }
  return true;
}

TEST(LocalAnalyticsTest, EveryRowHasTheInstallsIdTheUtcTimeTheNameAndTheParametersInOrder) {
  TempFolder folder;
  // The first ten characters are the date, YYYY-MM-DD.
  const std::string today = LocalAnalytics::utcText(std::chrono::system_clock::now()).substr(0, 10);
  std::string installId;
  {
    LocalAnalytics analytics(folder.path());
    installId = analytics.installId();
    analytics.logEvent("game_start", {{"player_level", 3}});
    analytics.logEvent("game_onPiecePlaced");
    // INT64_MAX fits neither a 32-bit integer nor a double exactly, so it comes back equal only if
    // the value is kept with all 64 bits.
    analytics.logEvent("game_over", {{"game_xp", 41}, {"game_combo", 2}, {"game_score", -1}, {"big", INT64_MAX}});
  }
  const auto rows = recorded(folder.path());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "game_start");
  EXPECT_EQ(rows[0].parameters, (Parameters{{"player_level", 3}}));
  EXPECT_EQ(rows[1].name, "game_onPiecePlaced");
  EXPECT_TRUE(rows[1].parameters.empty());
  EXPECT_EQ(rows[2].parameters, (Parameters{{"game_xp", 41}, {"game_combo", 2}, {"game_score", -1}, {"big", INT64_MAX}}));
  // regex_match has to cover the whole text, so anything before the year or after the Z fails.
  const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (const AnalyticsLog::Row& row : rows) {
    EXPECT_EQ(row.installId, installId);
    EXPECT_TRUE(std::regex_match(row.loggedAt, utc)) << row.loggedAt;
    EXPECT_EQ(row.loggedAt.substr(0, 10), today);
  }
  EXPECT_TRUE(std::regex_match(installId, std::regex("[0-9a-f]{32}"))) << installId;
  LocalAnalytics again(folder.path());
  EXPECT_EQ(again.installId(), installId) << "one id per install, kept in the data folder";
  // Another data folder counts as another install and gets an id of its own.
  TempFolder other;
  EXPECT_NE(LocalAnalytics(other.path()).installId(), installId);
}

TEST(LocalAnalyticsTest, TimesAreWrittenInUtcWithMilliseconds) {
  using std::chrono::system_clock;
  EXPECT_EQ(LocalAnalytics::utcText(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
  // 1798120371 seconds are 13:52:51 UTC on that day, and the remaining 123 ms become the fraction.
  EXPECT_EQ(LocalAnalytics::utcText(system_clock::time_point{1798120371123ms}), "2026-12-24T13:52:51.123Z");
  // A time before the epoch has to round down to the earlier second: -1 ms is second 59 plus 999
  // ms, not second 0 with a negative fraction.
  EXPECT_EQ(LocalAnalytics::utcText(system_clock::time_point{-1ms}), "1969-12-31T23:59:59.999Z");
}

TEST(LocalAnalyticsTest, EventsAreWrittenInBatchesOfAtMostTheBatchSize) {
  TempFolder folder;
  LocalAnalytics analytics(folder.path(), 1h);  // only a full batch or a flush wakes the writer
  logNumbered(analytics, static_cast<int>(LocalAnalytics::kBatchSize) - 1);
  // Gives the writer time to write too early; with an interval of one hour the count must still be
  // 0.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(analytics.written(), 0u) << "less than a batch waits for the interval";
  // With the kBatchSize - 1 events already waiting, 2 * kBatchSize + 1 more make exactly three
  // full batches.
  logNumbered(analytics, 2 * static_cast<int>(LocalAnalytics::kBatchSize) + 1);
  analytics.flush();
  EXPECT_EQ(analytics.written(), 3 * LocalAnalytics::kBatchSize);
  // Three batches cannot fit in fewer than three transactions. Where the writer cuts the queue
  // depends on timing, so the upper bound leaves room for a few partial batches.
  EXPECT_GE(analytics.transactions(), 3u);
  EXPECT_LE(analytics.transactions(), 6u);
  EXPECT_EQ(analytics.dropped(), 0u);
}

// The writer sleeps while nothing is logged; the first event wakes it, without a flush.
TEST(LocalAnalyticsTest, ALoneEventIsWrittenAnIntervalAfterItWasLogged) {
  TempFolder folder;
  LocalAnalytics analytics(folder.path(), 20ms);
  std::this_thread::sleep_for(50ms);
  for (std::size_t event = 1; event <= 2; ++event) {
    analytics.logEvent("lone");
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (analytics.written() < event && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(analytics.written(), event);
  }
  EXPECT_EQ(analytics.transactions(), 2u);
}

TEST(LocalAnalyticsTest, AHundredThousandEventsReachTheTableInOrderWhenTheServiceGoesRightAfterThem) {
  TempFolder folder;
  constexpr int kEvents = 100000;
  {
    LocalAnalytics analytics(folder.path());
    // No flush follows: the destructor alone has to write whatever is still queued.
    logNumbered(analytics, kEvents);
  }
  const auto rows = recorded(folder.path());
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(kEvents));
  EXPECT_TRUE(numberedInOrder(rows));
}

// The preference store commits to the same file on the caller's thread while the writer
// inserts: both wait for each other instead of losing what they write.
TEST(LocalAnalyticsTest, ThePreferenceStoreAndTheWriterShareTheFileWithoutLosingWrites) {
  TempFolder folder;
  constexpr int kRounds = 100;
  constexpr int kEventsPerRound = 1000;
  {
    const auto prefs = engine::PreferenceStore::open(folder / "ripen.db");
    // The short interval makes the writer commit often, so that its transactions meet those of
    // Save().
    LocalAnalytics analytics(folder.path(), 1ms);
    for (int round = 0; round < kRounds; ++round) {
      // The numbers run on across rounds, for example round 2 with i = 5 logs 2005, so the whole
      // table can be checked as one sequence.
      for (int i = 0; i < kEventsPerRound; ++i) analytics.logEvent("n", {{"i", round * kEventsPerRound + i}});
      prefs->SetInt("round" + std::to_string(round), round);
      ASSERT_TRUE(prefs->Save()) << "round " << round;
    }
  }
  const auto rows = recorded(folder.path());
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(kRounds * kEventsPerRound));
  EXPECT_TRUE(numberedInOrder(rows));
  // A newly opened store reads what the file holds. The default of -1 equals no round number, so a
  // lost key shows.
  const auto prefs = engine::PreferenceStore::open(folder / "ripen.db");
  for (int round = 0; round < kRounds; ++round) EXPECT_EQ(prefs->GetInt("round" + std::to_string(round), -1), round);
}

// Nothing is recorded and the file is left as it is, with one warning; logging goes on at once.
TEST(LocalAnalyticsTest, AStoreThatCannotBeUsedDropsTheEventsWithOneWarning) {
  for (const UnusableDataFolder& unusable : unusableDataFolders()) {
    TempFolder dir;
    const std::filesystem::path dataFolder = unusable.prepare(dir);
    // Made before the service and read after its block, so warnings from the constructor and the
    // destructor are counted too.
    engine::Debug::Capture log;
    {
      LocalAnalytics analytics(dataFolder);
      logNumbered(analytics, 1000);
      analytics.flush();
      EXPECT_EQ(analytics.written(), 0u) << unusable.name;
      EXPECT_EQ(analytics.dropped(), 1000u) << unusable.name;
    }
    ASSERT_EQ(log.lines().size(), 1u) << unusable.name;
    // The single warning has to tell both the consequence and the cause that belongs to this kind
    // of folder.
    EXPECT_NE(log.lines()[0].find("no event is recorded for the rest of this run"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(unusable.why), std::string::npos) << log.lines()[0];
  }
}

TEST(LocalAnalyticsTest, AReadOnlyStoreKeepsWhatItHasAndDropsTheNewEvents) {
  ScratchMount disk(1024 * 1024);
  // Mounting needs support from the machine, so the test is skipped where there is none instead of
  // failing.
  if (!disk.available()) GTEST_SKIP() << "no tmpfs here: " << disk.why();
  {
    // The block ends before the disk turns read-only, so the event is in the file and the service
    // has closed it.
    LocalAnalytics analytics(disk.path());
    analytics.logEvent("kept");
  }
  ASSERT_TRUE(disk.setReadOnly(true));
  engine::Debug::Capture log;
  {
    LocalAnalytics analytics(disk.path());
    logNumbered(analytics, 10);
  }
  EXPECT_TRUE(log.contains("is read-only")) << (log.lines().empty() ? "" : log.lines()[0]);
  // Only the first event is there: the ten logged on the read-only disk left no row.
  const auto rows = recorded(disk.path());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "kept");
  ASSERT_TRUE(disk.setReadOnly(false));
}

TEST(LocalAnalyticsTest, AFullDiskEndsTheRecordingWithOneWarningAndKeepsWhatWasWritten) {
  ScratchMount disk(256 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs here: " << disk.why();
  engine::Debug::Capture log;
  {
    LocalAnalytics analytics(disk.path());
    logNumbered(analytics, 1000);
    // Flushed before the disk is filled, so these 1000 events are known to be in the table.
    analytics.flush();
    ASSERT_EQ(analytics.written(), 1000u);
    disk.fill("filler");
    logNumbered(analytics, 100000);
    analytics.flush();
    // How many events still fit beside the filler is not fixed, so the test asks only that some
    // were dropped.
    EXPECT_GT(analytics.dropped(), 0u);
  }
  std::size_t warnings = 0;
  // Each comparison adds 0 or 1, which counts the lines that come from the analytics.
  for (const std::string& line : log.lines()) warnings += line.find("Analytics:") != std::string::npos;
  EXPECT_EQ(warnings, 1u);
  EXPECT_TRUE(log.contains("is full")) << (log.lines().empty() ? "" : log.lines().back());
  // Frees space again before the store is opened for reading.
  std::filesystem::remove(disk / "filler");
  const auto rows = recorded(disk.path());
  EXPECT_GE(rows.size(), 1000u);
  // The second logNumbered started from 0 again, so only the first 1000 rows have numbers equal to
  // their positions. Later rows may exist, as many as still fitted.
  EXPECT_TRUE(numberedInOrder({rows.begin(), rows.begin() + 1000}));
}

TEST(LocalAnalyticsTest, WithoutADataFolderNothingIsRecordedOrWaitedFor) {
  engine::Debug::Capture log;
  // Having no folder is a valid setting, unlike a folder that cannot be used: the events count as
  // dropped, but no warning is logged.
  LocalAnalytics analytics(std::nullopt);
  logNumbered(analytics, 10);
  analytics.flush();
  EXPECT_EQ(analytics.dropped(), 10u);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
