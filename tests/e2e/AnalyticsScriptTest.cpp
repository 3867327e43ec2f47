#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/analytics/AnalyticsCommand.h"
#include "tests/e2e/CheckedInRun.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// The analytics events of a whole scripted game, as the headless runner dumps them from the
// data folder's store.
// RIPEN_UPDATE_EXPECTED=1 checks in the new dumps after an intended change (ScriptFiles.h).
TEST(AnalyticsScriptTest, AWholeGameLogsTheCheckedInEventsAndTheCommandCountsThem) {
  TempFolder data;
  expectCheckedIn("analytics.expected", runCheckedInScript(data.path(), "analytics.script"));

  std::ostringstream summary;
  std::ostringstream errors;
  EXPECT_EQ(ripen::app::runAnalytics({"--data-dir", data.path().string()}, summary, errors), 0) << errors.str();
  const std::string text = summary.str();
  EXPECT_NE(text.find("  game_start 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  game_over 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  game_over game_score 139 139 1\n"), std::string::npos) << text;
}

}  // namespace
