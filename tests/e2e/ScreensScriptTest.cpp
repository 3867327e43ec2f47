#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "app/render/PngFile.h"
#include "tests/e2e/PhotographedScript.h"
#include "tests/e2e/PlaySession.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// The screens script run on a new player's scene at one screen size, its screenshots written to
// a folder of its own.
struct ScreensRun : PhotographedScript {
  ScreensRun(int width, int height) : PhotographedScript(false, width, height) {
    run("screens.script");
  }
};

constexpr const char* kShots[] = {"home",     "settings", "language", "settings-german", "consent", "level-hint",
                                  "tutorial", "pause",    "bin-hint", "shop",            "wand-hint"};

// The take-back switch and the pause popup's offer are photographed in every language.
constexpr const char* kTakeBackShots[] = {"takeback-setting-", "takeback-pause-"};

// The dumps are checked in beside the script.
// RIPEN_UPDATE_EXPECTED=1 checks in the new dumps after an intended change (ScriptFiles.h).
TEST(ScreensScriptTest, EveryPopupOpensClosesAndIsPhotographedAtBothSizes) {
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    ScreensRun run(width, height);
    EXPECT_EQ(run.exitCode, 0) << run.err.str();
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    expectCheckedIn("screens.expected", run.out.str());
    std::vector<std::string> shots(std::begin(kShots), std::end(kShots));
    for (const char* language : kLanguages) {
      for (const char* shot : kTakeBackShots) shots.push_back(std::string(shot) + language);
    }
    for (const std::string& shot : shots) {
      std::string error;
      const auto picture = ripen::app::PngFile::read((run.shots.path() / (shot + ".png")).string(), error);
      ASSERT_TRUE(picture) << shot << ": " << error;
      EXPECT_EQ(picture->width(), width) << shot;
      EXPECT_EQ(picture->height(), height) << shot;
    }
    run.keepShots(std::to_string(width) + "-");
  }
}

}  // namespace
