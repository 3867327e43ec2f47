#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/RunCommand.h"
#include "app/headless/RunOptions.h"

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
    error.clear();
    EXPECT_FALSE(RunOptions::parse(c.args, error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

class RunCommandTest : public ::testing::Test {
 protected:
  std::string writeScript(const std::string& text) {
    std::ofstream(path_) << text;
    return path_.string();
  }
  void TearDown() override { std::filesystem::remove(path_); }

 private:
  std::filesystem::path path_ = std::filesystem::temp_directory_path() / "ripen_run_command_test.txt";
};

TEST_F(RunCommandTest, ExitCodeTellsSuccessRuntimeFailureAndBadInput) {
  EXPECT_EQ(ripen::app::runHeadless({"--headless", "--script", writeScript("frames 2\ndump label Canvas/Label\n")}), 0);
  EXPECT_EQ(ripen::app::runHeadless({"--headless", "--script", writeScript("click Canvas/Missing\n")}), 1);
  EXPECT_EQ(ripen::app::runHeadless({"--headless", "--script", writeScript("frames 1\nfly away\n")}), 2);
  EXPECT_EQ(ripen::app::runHeadless({"--headless", "--script", "/nonexistent/script.txt"}), 2);
  EXPECT_EQ(ripen::app::runHeadless({"--headless", "--script", writeScript("frames 1\n"), "--scene", "nowhere"}), 2);
}

}  // namespace
