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
#include "tests/e2e/PlaySession.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// The screens script run on a new player's scene at one screen size, its screenshots written to
// a folder of its own.
struct ScreensRun {
  ScreensRun(int width, int height) : play(false, false, width, height) {
    const auto parsed = ripen::app::ScriptParser::parse(readFile(sourceFolder() / "screens.script"));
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

constexpr const char* kShots[] = {"home",     "settings", "language", "settings-german", "consent", "level-hint",
                                  "tutorial", "pause",    "bin-hint", "shop",            "wand-hint"};

// The take-back switch and the pause popup's offer are photographed in every language.
constexpr const char* kLanguages[] = {"English", "German", "Spanish", "French", "Italian", "Portuguese", "Greek"};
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
    if (const char* keep = std::getenv("RIPEN_KEEP_SHOTS")) {
      for (const auto& file : std::filesystem::directory_iterator(run.shots.path())) {
        std::filesystem::copy_file(file.path(), std::filesystem::path(keep) / (std::to_string(width) + "-" + file.path().filename().string()),
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
  }
}

}  // namespace
