/*
 * Calls runSimulate in this process and reads its captured output to check argument errors, the
 * usage, quiet runs and reports that repeat for a seed. The progress display is tested apart from
 * it: ProgressLine gets a string stream as its terminal and the elapsed seconds as a plain
 * argument, so nothing has to wait.
 */
#include "app/simulate/SimulateCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/simulate/ProgressLine.h"
#include "engine/log/Debug.h"

namespace {

using ripen::app::ProgressLine;
using ripen::app::runSimulate;

TEST(SimulateCommandTest, WrongArgumentsGiveAMessageTheUsageAndExitCodeTwo) {
  // Among the numbers, 5x has trailing text, 99999999999999999999 does not fit in 64 bits, and
  // 4294967296 is 2 to the 32nd, one above the largest 32-bit seed.
  const std::vector<std::vector<std::string>> wrong = {
      {"--games"},
      {"--games", "0"},
      {"--games", "ten"},
      {"--games", "5x"},
      {"--games", "-3"},
      {"--games", "99999999999999999999"},
      {"--seed", "4294967296"},
      {"--bot", "clever"},
      {"--turbo"},
      {"5"},
  };
  for (const auto& args : wrong) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(runSimulate(args), 2) << args[0];
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // The usage after an error must stay off standard output, where a caller would expect a
    // report.
    EXPECT_TRUE(out.empty()) << args[0];
    EXPECT_NE(err.find("ripen simulate: "), std::string::npos) << args[0];
    EXPECT_NE(err.find("usage: ripen simulate --games N --seed S"), std::string::npos) << args[0];
  }
}

TEST(SimulateCommandTest, HelpPrintsTheUsage) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(runSimulate({"--help"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("--bot B"), std::string::npos);
}

TEST(SimulateCommandTest, ARunWritesNoLogLineAndNoProgressOutsideATerminal) {
  // Must exist before the run starts in order to collect the lines logged during it.
  const engine::Debug::Capture log;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(runSimulate({"--games", "3"}), 0);
  // Called to end the capture; the report itself does not matter here.
  testing::internal::GetCapturedStdout();
  // Captured standard error goes to a file, not to a terminal, so no progress may appear.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(SimulateProgressLineTest, ShowsALongRunFewTimesASecondAndErasesItself) {
  std::ostringstream terminal;
  ProgressLine progress(&terminal);
  // The last argument is the time in seconds: nothing at 0.9, a first line at 1.0, nothing at 1.1
  // because 0.1 seconds is too soon, and a new line at 1.3.
  progress.update("random bot", 100, 1000, 0.9);
  EXPECT_EQ(terminal.str(), "") << "a short run shows nothing";
  progress.update("random bot", 120, 1000, 1.0);
  // The carriage return goes back to the first column and the escape sequence erases to the end of
  // the line, so each update replaces the one before.
  EXPECT_EQ(terminal.str(), "\r\x1b[Krandom bot: 120 of 1000 games (12%)");
  progress.update("random bot", 130, 1000, 1.1);
  EXPECT_EQ(terminal.str().find("130"), std::string::npos) << "too soon after the last one";
  progress.update("random bot", 999, 1000, 1.3);
  // 999 of 1000 is 99.9 percent and is cut to 99, so 100% does not show before the end.
  EXPECT_NE(terminal.str().find("random bot: 999 of 1000 games (99%)"), std::string::npos);
  progress.clear();
  EXPECT_EQ(terminal.str().substr(terminal.str().size() - 4), "\r\x1b[K");

  ProgressLine none(nullptr);
  none.update("random bot", 500, 1000, 5.0);
  none.clear();  // nothing to write to, nothing written
}

TEST(SimulateCommandTest, EachBotPlaysItsGamesAndTheSameSeedGivesTheSameReport) {
  const auto run = [](const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(runSimulate(args), 0);
    return testing::internal::GetCapturedStdout();
  };
  const std::string all = run({"--games", "6", "--seed", "42", "--bot", "all"});
  EXPECT_NE(all.find("random bot: 6 games"), std::string::npos) << all;
  EXPECT_NE(all.find("greedy bot: 6 games"), std::string::npos) << all;
  for (const char* row : {"score", "moves", "merges", "explosions", "combos"}) EXPECT_NE(all.find(row), std::string::npos) << row;

  // The statistics (everything but the timing line) repeat for the same seed.
  const auto statistics = [](const std::string& report) {
    std::string rows;
    std::size_t start = 0;
    while (start < report.size()) {
      const std::size_t end = report.find('\n', start);
      const std::string line = report.substr(start, end - start);
      // Keeps the lines indented by two spaces; rfind with position 0 tests the start of the line
      // alone.
      if (line.rfind("  ", 0) == 0) rows += line + "\n";
      // A last line without a newline moves start to the end, which stops the loop.
      start = end == std::string::npos ? report.size() : end + 1;
    }
    return rows;
  };
  const std::string greedy = run({"--bot", "greedy", "--games", "6", "--seed", "42"});
  EXPECT_EQ(statistics(run({"--bot", "greedy", "--games", "6", "--seed", "42"})), statistics(greedy));
  // Needs the greedy rows to be unaffected by the random bot's games that --bot all plays as well.
  EXPECT_NE(all.find(statistics(greedy)), std::string::npos) << "the greedy part of --bot all matches --bot greedy";
}

}  // namespace
