#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "app/render/PngFile.h"
#include "tests/e2e/PlaySession.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// The desktop script on a new player's scene at one screen size, its screenshots written to a
// folder of its own.
struct DesktopRun {
  DesktopRun(int width, int height) : play(false, false, width, height) {
    const auto parsed = ripen::app::ScriptParser::parse(readFile(sourceFolder() / "desktop.script"));
    EXPECT_TRUE(parsed.ok());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(shots.path());
    ripen::app::ScriptRunner runner(play.session, play.log, 1.0f / 60, out, err);
    exitCode = runner.run(parsed.commands);
    std::filesystem::current_path(before);
  }

  PlaySession play;
  TempFolder shots;
  std::ostringstream out;
  std::ostringstream err;
  int exitCode = -1;
};

constexpr const char* kLanguages[] = {"English", "German", "Spanish", "French", "Italian", "Portuguese", "Greek"};

// The focus order, the question before quitting, the list of keys and the pause on focus loss
// are checked in beside the script (RIPEN_UPDATE_EXPECTED=1 checks in new dumps, ScriptFiles.h);
// both popups are photographed in every language at both sizes.
TEST(DesktopScriptTest, TheScreensAreUsedFromTheKeyboardAndTheNewPopupsPhotographedAtBothSizes) {
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    DesktopRun run(width, height);
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    EXPECT_EQ(run.exitCode, 0) << run.err.str();
    expectCheckedIn("desktop.expected", run.out.str());
    std::string focusError;
    EXPECT_TRUE(ripen::app::PngFile::read((run.shots.path() / "focus-home.png").string(), focusError)) << focusError;
    for (const char* language : kLanguages) {
      for (const std::string_view popup : {"quit-", "keys-"}) {
        std::string error;
        const auto picture =
            ripen::app::PngFile::read((run.shots.path() / (std::string(popup) + language + ".png")).string(), error);
        ASSERT_TRUE(picture) << popup << language << ": " << error;
        EXPECT_EQ(picture->width(), width);
        EXPECT_EQ(picture->height(), height);
      }
    }
  }
}

}  // namespace
