#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/RunCommand.h"
#include "app/analytics/AnalyticsCommand.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// The analytics events of a whole scripted game, as the headless runner dumps them from the
// data folder's store.
// RIPEN_UPDATE_EXPECTED=1 checks in the new dumps after an intended change (ScriptFiles.h).
TEST(AnalyticsScriptTest, AWholeGameLogsTheCheckedInEventsAndTheCommandCountsThem) {
  TempFolder data;
  const std::string script = (sourceFolder() / "analytics.script").string();
  testing::internal::CaptureStdout();
  const int exitCode = ripen::app::runHeadless(
      {"--headless", "--scene", "main_scene", "--seed", "7", "--data-dir", data.path().string(), "--script", script});
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(exitCode, 0);
  expectCheckedIn("analytics.expected", output);

  std::ostringstream summary;
  std::ostringstream errors;
  EXPECT_EQ(ripen::app::runAnalytics({"--data-dir", data.path().string()}, summary, errors), 0) << errors.str();
  const std::string text = summary.str();
  EXPECT_NE(text.find("  game_start 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  game_over 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  game_over game_score 139 139 1\n"), std::string::npos) << text;
}

}  // namespace
