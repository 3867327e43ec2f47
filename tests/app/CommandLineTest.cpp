/*
 * Calls the program's command-line entry point in-process and checks the exit code and standard
 * output of the version and help options.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// stdout of `ripen ARGS...` and its exit code.
std::pair<int, std::string> ripen(std::vector<std::string> args) {
  // The first element of argv is the program's name, so the real arguments start at index 1.
  args.insert(args.begin(), "ripen");
  std::vector<char*> argv;
  // The pointers refer to the strings in args, which must not change or move after this.
  for (std::string& arg : args) argv.push_back(arg.data());
  testing::internal::CaptureStdout();
  const int status = ripen::app::runCommandLine(static_cast<int>(argv.size()), argv.data());
  return {status, testing::internal::GetCapturedStdout()};
}

TEST(CommandLineTest, VersionPrintsTheProgramAndItsVersionAndHelpListsIt) {
  const auto [status, out] = ripen({"--version"});
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::regex_match(out, std::regex("ripen [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << out;

  const auto [helpStatus, help] = ripen({"--help"});
  EXPECT_EQ(helpStatus, 0);
  EXPECT_NE(help.find("ripen --version"), std::string::npos) << help;
}

}  // namespace
