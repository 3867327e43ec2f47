/*
 * Runs headless scripts and checks what the config and push commands print and return. The
 * fixture's run() writes the script, calls runHeadless in this process and leaves the captured
 * text in out and err for the assertions. runPush is given the same data folder, which is how a
 * message sent before the run can reach it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/PushCommand.h"
#include "app/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace {

// `ripen run` on the play scene with the config and push commands, on one data folder.
class RemoteConfigRunTest : public ::testing::Test {
 protected:
  // The run's exit code; its standard output in `out`.
  int run(const std::string& script) {
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // runHeadless opens it.
    std::ofstream(folder / "script.txt") << script;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = ripen::app::runHeadless({"--headless", "--scene", "main_scene", "--script",
                                              (folder / "script.txt").string(), "--data-dir", dataDir.string()});
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return code;
  }

  // Must stay above dataDir, whose initializer reads it: members are built in declaration order.
  TempFolder folder;
  std::filesystem::path dataDir = folder / "data";
  std::string out;
  std::string err;
};

TEST_F(RemoteConfigRunTest, TheScriptDecidesHowTheFetchEnds) {
  const std::string defaults = "thresholds 500 1000\nlevel1 2:35 3:35 4:30\nlevel2 2:25 3:25 4:50\nlevel3 2:10 3:30 4:60\n";
  struct Case {
    const char* name;
    const char* answer;
    std::string dump;
  };
  // In the first case multipliers_change_level_2 moves the second threshold from 1000 to 1200, and
  // multiplier_level_2_value_4 turns 4:60 into 4:90 on the row printed as level3. A failed or
  // malformed answer still ends in READY, with the defaults.
  const Case cases[] = {
      {"succeed", "config succeed {\"multiplier_level_2_value_4\": 90, \"multipliers_change_level_2\": 1200}",
       "status READY\nthresholds 500 1200\nlevel1 2:35 3:35 4:30\nlevel2 2:25 3:25 4:50\nlevel3 2:10 3:30 4:90\n"},
      {"fail", "config fail no network", "status READY\n" + defaults},
      {"malformed", "config succeed {\"multiplier_level_2_value_4\": ", "status READY\n" + defaults},
      {"hang", "config hang", "status FETCHING\n" + defaults},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(std::string("dump config\nframes 2\n") + c.answer + "\nframes 1\ndump config\n"), 0) << c.name << err;
    EXPECT_EQ(out, "== line 1: dump config\nstatus FETCHING\n" + defaults + "== line 5: dump config\n" + c.dump) << c.name;
  }
}

TEST_F(RemoteConfigRunTest, TheFetchIsAnsweredOnce) {
  EXPECT_EQ(run("config fail\nconfig succeed {}\n"), 1);
  EXPECT_NE(err.find("line 2: the configuration fetch has been answered already"), std::string::npos) << err;
}

TEST_F(RemoteConfigRunTest, PushMessagesReachTheRunningGameAndOneStartedLater) {
  ASSERT_EQ(ripen::app::runPush({"--data-dir", dataDir.string(), "early-bird", "waiting"}), 0);
  ASSERT_EQ(run("frames 1\npush studio hello\ndump log\n"), 0) << err;
  const auto early = out.find("Received a new message from: early-bird");
  const auto studio = out.find("Received a new message from: studio");
  // npos is the largest size_t, so a missing studio line would satisfy the EXPECT_LT below; these
  // two checks rule that out.
  EXPECT_NE(early, std::string::npos) << out;
  EXPECT_NE(studio, std::string::npos) << out;
  EXPECT_LT(early, studio);
  EXPECT_NE(out.find("Received a registration token"), std::string::npos);
}

TEST_F(RemoteConfigRunTest, PushNeedsASender) {
  const std::vector<std::vector<std::string>> bad = {{}, {"--data-dir", dataDir.string()}, {"--loud", "studio"}};
  for (const auto& args : bad) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(ripen::app::runPush(args), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("usage: ripen push"), std::string::npos);
  }
}

}  // namespace
