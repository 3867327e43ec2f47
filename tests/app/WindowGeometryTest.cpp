#include "app/sdl/WindowGeometry.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/headless/LogRecorder.h"
#include "tests/support/TempFolder.h"

namespace {

using ripen::app::WindowGeometry;

void writeFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(WindowGeometryTest, AGeometryIsKeptAndReadBackWhole) {
  TempFolder folder;
  const auto file = folder.path() / "state" / "window";  // the folder is made when missing
  const WindowGeometry kept{-40, 1200, 600, 1000, true};
  ASSERT_TRUE(kept.save(file));
  EXPECT_EQ(WindowGeometry::load(file), kept);
  std::string error;
  EXPECT_EQ(WindowGeometry::parse("width 540\nheight 960\n", error), (WindowGeometry{0, 0, 540, 960, false}))
      << "the place may be missing";
}

TEST(WindowGeometryTest, BadContentsAreIgnoredWithTheirReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"width 540\n", "missing"},
      {"", "missing"},
      {"x 1\ny 2\nwidth 540\nheight 960\nfullscreen maybe\n", "line 5: fullscreen is yes or no"},
      {"width 40\nheight 960\n", "line 1: width is not a whole number in range"},
      {"width 540\nheight 99999999999\n", "line 2: height is not a whole number in range"},
      {"width 540px\nheight 960\n", "line 1: width is not a whole number"},
      {"x 1 2\nwidth 540\nheight 960\n", "line 1: expected a name and one value"},
      {"depth 3\nwidth 540\nheight 960\n", "line 1: unknown name 'depth'"},
      {"\x01\x02\xff\n", "line 1"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(WindowGeometry::parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
  }
}

TEST(WindowGeometryTest, AMissingFileIsAFirstRunAndAnUnreadableOneALogLine) {
  TempFolder folder;
  ripen::app::LogRecorder log;
  EXPECT_FALSE(WindowGeometry::load(folder.path() / "window"));
  EXPECT_TRUE(log.takeNew().empty()) << "a first run says nothing";

  writeFile(folder.path() / "window", "width 540\nheight lots\n");
  EXPECT_FALSE(WindowGeometry::load(folder.path() / "window"));
  auto lines = log.takeNew();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("is ignored (line 2: height is not a whole number in range)"), std::string::npos) << lines[0];

  const auto fifo = folder.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_FALSE(WindowGeometry::load(fifo)) << "a FIFO is refused unread, without blocking";
  lines = log.takeNew();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("not read"), std::string::npos) << lines[0];

  writeFile(folder.path() / "large", std::string(100'000, 'x'));
  EXPECT_FALSE(WindowGeometry::load(folder.path() / "large"));
  EXPECT_EQ(log.takeNew().size(), 1u);
}

}  // namespace
