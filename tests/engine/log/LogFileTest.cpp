#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/log/LogFile.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Debug;
using engine::LogFile;

std::string read(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

// Each start keeps the run before as ripen.log.1 and starts the log empty: the files never
// hold more than the last two runs.
TEST(LogFile, EachRunStartsAnEmptyLogAndKeepsTheOneBefore) {
  TempFolder dir;
  const auto path = dir / "state" / "ripen" / "ripen.log";
  for (const char* run : {"first", "second", "third"}) {
    std::string error;
    const auto log = LogFile::open(path, error);
    ASSERT_TRUE(log) << error;
    log->write(Debug::Level::Info, std::string(run) + " run");
    log->write(Debug::Level::Warning, "a warning");
  }
  EXPECT_TRUE(std::regex_match(read(path), std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d third run\n"
                                                      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d warning: a warning\n")))
      << read(path);
  EXPECT_NE(read(dir / "state" / "ripen" / "ripen.log.1").find(" second run\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "state" / "ripen" / "ripen.log.2"));
}

// A run that logs without end stops at the limit, with one last line that says so.
TEST(LogFile, ARunWritesAtMostTheLimit) {
  TempFolder dir;
  std::string error;
  const auto log = LogFile::open(dir / "ripen.log", error);
  ASSERT_TRUE(log) << error;
  const std::string line(1000, 'x');
  for (std::size_t i = 0; i < 2 * LogFile::kMaxBytes / line.size(); ++i) log->write(Debug::Level::Info, line);
  const std::string text = read(dir / "ripen.log");
  EXPECT_LE(text.size(), LogFile::kMaxBytes + 200);
  EXPECT_GT(text.size(), LogFile::kMaxBytes - 2 * line.size());
  EXPECT_TRUE(text.ends_with(" warning: the log reached its limit of 4 MiB; later lines of this run are not written\n"))
      << text.substr(text.size() - 200);
}

TEST(LogFile, APlaceThatCannotHoldTheLogSaysWhy) {
  TempFolder dir;
  std::ofstream(dir / "file") << "in the way";
  std::filesystem::create_directories(dir / "folder" / "ripen.log");
  std::filesystem::create_directories(dir / "folder" / "ripen.log.1" / "full");
  const struct {
    std::filesystem::path path;
    const char* why;
  } cases[] = {
      {dir / "file" / "ripen.log", "cannot make its folder"},
      {dir / "folder" / "ripen.log", "cannot keep the last log as"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LogFile::open(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

}  // namespace
