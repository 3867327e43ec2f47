#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "app/render/PngFile.h"
#include "tests/e2e/PhotographedScript.h"
#include "tests/e2e/PlaySession.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// The desktop script on a new player's scene at one screen size, its screenshots written to a
// folder of its own.
struct DesktopRun : PhotographedScript {
  DesktopRun(int width, int height) : PhotographedScript(false, width, height) {
    run("desktop.script");
  }
};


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
