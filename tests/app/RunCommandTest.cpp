#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/RunCommand.h"
#include "app/headless/RunOptions.h"
#include "tests/support/TempFolder.h"

namespace {

using ripen::app::RunOptions;

TEST(RunOptionsTest, ReadsEveryOptionAndRejectsBadOnes) {
  std::string error;
  const auto options = RunOptions::parse(
      {"--headless", "--script", "a.txt", "--scene", "demo", "--data-dir", "/tmp/d", "--step", "0.02", "--size", "300x400"},
      error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->script, "a.txt");
  EXPECT_EQ(options->dataDir, "/tmp/d");
  EXPECT_FLOAT_EQ(options->step, 0.02f);
  EXPECT_EQ(options->width, 300);
  EXPECT_EQ(options->height, 400);

  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  // Each list breaks one rule. For the sizes, 540 has no x, 0x10 asks for a width of 0, and
  // 99999x10 is too wide.
  const Case bad[] = {
      {{"--script", "a.txt"}, "needs --headless"},
      {{"--headless"}, "needs --script"},
      {{"--headless", "--script"}, "needs a value"},
      {{"--headless", "--script", "a", "--fast"}, "unknown option"},
      {{"--headless", "--script", "a", "--step", "0"}, "--step"},
      {{"--headless", "--script", "a", "--step", "inf"}, "--step"},
      {{"--headless", "--script", "a", "--size", "540"}, "--size"},
      {{"--headless", "--script", "a", "--size", "0x10"}, "--size"},
      {{"--headless", "--script", "a", "--size", "99999x10"}, "--size"},
  };
  for (const Case& c : bad) {
    // Cleared so that a message left by the previous case cannot satisfy this one.
    error.clear();
    EXPECT_FALSE(RunOptions::parse(c.args, error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

// The page's script mode takes the options that choose how a script plays, not those of the
// command line (its script comes with them, on a folder of its own), and leaves the size to it.
TEST(RunOptionsTest, PlayOptionsAreThoseThatChooseHowAScriptPlays) {
  std::string error;
  const auto options = RunOptions::parsePlayOptions({"--scene", "main_scene", "--seed", "7", "--step", "0.02"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->scene, "main_scene");
  EXPECT_EQ(options->seed, 7u);
  EXPECT_FLOAT_EQ(options->step, 0.02f);
  EXPECT_EQ(options->width, 0);
  EXPECT_EQ(options->height, 0);
  const auto sized = RunOptions::parsePlayOptions({"--size", "300x400"}, error);
  ASSERT_TRUE(sized) << error;
  EXPECT_EQ(sized->width, 300);

  for (const char* commandLineOnly : {"--headless", "--script", "--data-dir"}) {
    error.clear();
    EXPECT_FALSE(RunOptions::parsePlayOptions({commandLineOnly, "x"}, error));
    EXPECT_NE(error.find("unknown option"), std::string::npos) << error;
  }
}

class RunCommandTest : public ::testing::Test {
 protected:
  // Every call overwrites the same script.txt, so a path returned earlier leads to the newest
  // text.
  std::string writeScript(const std::string& text) {
    std::ofstream(folder_ / "script.txt") << text;
    return (folder_ / "script.txt").string();
  }
  // `ripen run --headless --script SCRIPT` with the test's own data folder and `extra` options.
  int run(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--script", script, "--data-dir", dataDir_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return ripen::app::runHeadless(args);
  }

  TempFolder folder_;
  std::filesystem::path dataDir_ = folder_ / "data";
};

// A missing object is noticed when the click is carried out, hence 1. An unknown command, an
// unreadable script and an unknown scene give 2, even where a valid line comes first.
TEST_F(RunCommandTest, ExitCodeTellsSuccessRuntimeFailureAndBadInput) {
  EXPECT_EQ(run(writeScript("frames 2\ndump label Canvas/Label\n")), 0);
  EXPECT_EQ(run(writeScript("click Canvas/Missing\n")), 1);
  EXPECT_EQ(run(writeScript("frames 1\nfly away\n")), 2);
  EXPECT_EQ(run("/nonexistent/script.txt"), 2);
  EXPECT_EQ(run(writeScript("frames 1\n"), {"--scene", "nowhere"}), 2);
}

// /dev/zero never reports an end, so the read itself has to stop at the size limit for this test
// to finish.
TEST_F(RunCommandTest, AScriptThatIsAFolderOrAnEndlessStreamIsRefused) {
  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {folder_.path().string(), "ripen run: script " + folder_.path().string() + " is a folder, not a file\n"},
      {"/dev/zero", "ripen run: script /dev/zero is larger than 16 MiB\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(c.script), 2) << c.script;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
  }
}

TEST_F(RunCommandTest, AWrongCommandLineGetsItsReasonAndTheUsage) {
  testing::internal::CaptureStderr();
  // --script is missing here too, but the bad --size is the reason reported.
  EXPECT_EQ(ripen::app::runHeadless({"--headless", "--size", "big"}), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ripen run: --size takes WIDTHxHEIGHT"), std::string::npos) << err;
  EXPECT_NE(err.find("usage: ripen run --headless --script FILE"), std::string::npos) << err;

  // Usage that was asked for goes to standard output with code 0; after an error it goes to
  // standard error with code 2.
  testing::internal::CaptureStdout();
  EXPECT_EQ(ripen::app::runHeadless({"--help"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("usage: ripen run"), std::string::npos);
}

TEST_F(RunCommandTest, TheRunKeepsItsPreferenceStoreInTheDataFolder) {
  // The fixture names the data folder without creating it, so the file found below also shows that
  // the run made the folder.
  ASSERT_EQ(run(writeScript("frames 1\n")), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(dataDir_ / "ripen.db"));
}

}  // namespace
