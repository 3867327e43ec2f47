/*
 * Runs the analytics command in-process against scratch data folders and checks its exit code,
 * text and JSON. Most tests follow one path: record() writes five known events, analytics() runs
 * the command with captured streams, and the report is compared with totals worked out from those
 * events. The others cover a missing store, unusable folders, a read-only folder and wrong
 * arguments. Exit codes seen here are 0 for success, 1 for an unusable store and 2 for wrong
 * usage.
 */
#include "app/analytics/AnalyticsCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/LocalAnalytics.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnusableDataFolders.h"

namespace {

struct Report {
  int code;
  std::string out;
  std::string err;
};

Report analytics(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = ripen::app::runAnalytics(args, out, err);
  return {code, out.str(), err.str()};
}

// The expected numbers in the tests below come from these five events and their order, so a change
// here means changing them too. The log is destroyed on return, before the command opens the same
// folder.
void record(const std::filesystem::path& folder) {
  platform::LocalAnalytics log(folder);
  log.logEvent("game_start", {{"player_level", 1}});
  log.logEvent("game_onPiecePlaced");
  log.logEvent("game_over", {{"game_xp", 12}, {"game_score", 40}});
  log.logEvent("game_start", {{"player_level", 2}});
  log.logEvent("game_over", {{"game_xp", 30}, {"game_score", 7}});
}

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AnalyticsCommand, SummarisesPerNameDayAndParameterRange) {
  TempFolder data;
  record(data.path());
  const Report report = analytics({"--data-dir", data.path().string()});
  ASSERT_EQ(report.code, 0) << report.err;
  EXPECT_NE(report.out.find("events: 5\n"), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("per name:\n  game_onPiecePlaced 1\n  game_over 2\n  game_start 2\n"), std::string::npos)
      << report.out;
  // The columns are least value, greatest value and count: the two scores are 40 and 7, which
  // gives 7 40 2.
  EXPECT_NE(report.out.find("game_over game_score 7 40 2\n"), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("game_start player_level 1 2 2\n"), std::string::npos) << report.out;
  // The first ten characters of the UTC text are its date, the key under which the summary groups
  // events by day.
  const std::string today = platform::LocalAnalytics::utcText(std::chrono::system_clock::now()).substr(0, 10);
  EXPECT_NE(report.out.find("per UTC day:\n  " + today + " 5\n"), std::string::npos) << report.out;
}

TEST(AnalyticsCommand, ExportsTheSummaryAndEveryEventAsJsonAndChangesNothing) {
  TempFolder data;
  record(data.path());
  // Taken after recording and before the command runs, so that any byte the export changes in the
  // database shows up in the last check.
  const std::string before = bytesOf(data / "ripen.db");
  const Report report = analytics({"--json", "--data-dir=" + data.path().string()});
  ASSERT_EQ(report.code, 0) << report.err;
  const nlohmann::json document = nlohmann::json::parse(report.out);
  EXPECT_EQ(document["summary"]["events"], 5);
  EXPECT_EQ(document["summary"]["parameters"]["game_over"]["game_xp"],
            (nlohmann::json{{"min", 12}, {"max", 30}, {"count", 2}}));
  ASSERT_EQ(document["events"].size(), 5u);
  // Events are exported in the order recorded, so index 2 is the first game_over, with 12 and 40,
  // and its parameters keep their order as well.
  const nlohmann::json& over = document["events"][2];
  EXPECT_EQ(over["name"], "game_over");
  EXPECT_EQ(over["parameters"], nlohmann::json::parse(R"([{"name":"game_xp","value":12},{"name":"game_score","value":40}])"));
  EXPECT_EQ(over["installId"].get<std::string>().size(), 32u);
  EXPECT_EQ(bytesOf(data / "ripen.db"), before);
}

TEST(AnalyticsCommand, AMissingStoreHasNoEventsAndIsNotCreated) {
  TempFolder data;
  const Report report = analytics({"--data-dir", (data / "none").string()});
  EXPECT_EQ(report.code, 0);
  EXPECT_NE(report.out.find("(not there: nothing has been recorded yet)\nevents: 0\n"), std::string::npos) << report.out;
  // Reading must not create the folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(data / "none"));
}

TEST(AnalyticsCommand, AnUnusableStoreIsAnErrorThatNamesIt) {
  for (const UnusableDataFolder& unusable : unusableDataFolders()) {
    TempFolder dir;
    const Report report = analytics({"--data-dir", unusable.prepare(dir).string()});
    EXPECT_EQ(report.code, 1) << unusable.name;
    // rfind with position 0 matches only at the start, so this demands that the message begins
    // with the command's name.
    EXPECT_EQ(report.err.rfind("ripen analytics: ", 0), 0u) << report.err;
    EXPECT_NE(report.err.find(unusable.why), std::string::npos) << unusable.name << ": " << report.err;
  }
}

TEST(AnalyticsCommand, WorksOnAReadOnlyFolder) {
  ScratchMount disk(1024 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs here: " << disk.why();
  record(disk.path());
  ASSERT_TRUE(disk.setReadOnly(true));
  const Report report = analytics({"--data-dir", disk.path().string()});
  EXPECT_EQ(report.code, 0) << report.err;
  EXPECT_NE(report.out.find("events: 5\n"), std::string::npos) << report.out;
  // Made writable again before the mount is released. The two checks above are EXPECTs, so a
  // failure there still reaches this line.
  ASSERT_TRUE(disk.setReadOnly(false));
}

TEST(AnalyticsCommand, WrongArgumentsGetTheUsage) {
  // A misspelt option, an option without its value and a stray word.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--jsn"}, {"--data-dir"}, {"extra"}}) {
    const Report report = analytics(args);
    EXPECT_EQ(report.code, 2);
    EXPECT_NE(report.err.find("usage: ripen analytics"), std::string::npos) << report.err;
  }
  EXPECT_EQ(analytics({"--help"}).code, 0);
}

}  // namespace
