#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "app/render/PngFile.h"
#include "foundation/SecurePlayerPrefs.h"
#include "model/GameModel.h"
#include "model/ReplayFile.h"
#include "model/ReplayRecord.h"
#include "platform/BuildSettings.h"
#include "tests/e2e/PhotographedScript.h"
#include "tests/e2e/PlaySession.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/PlayedGames.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kShotLanguages[] = {"english", "german", "spanish", "french", "italian", "portuguese", "greek"};

// A best game of four turns that score 3: two 1s beside a placed 1 ripen into a 2, a wand makes
// it a 3, two more pieces.
constexpr const char* kBestGame =
    "ripen replay 1\nseed 7\nscore 3\nboard 00000 00000 00000 00000 11000\nmoves 4\n"
    "place 2 4 10 00\nwand 2 4 3\nplace 0 0 12 00\nplace 3 0 40 30\nend\n";

// The statistics script on the home screen of a player with 60 finished games and a kept best
// game, at one screen size.
struct StatisticsRun : PhotographedScript {
  StatisticsRun(int width, int height) : PhotographedScript(true, width, height) {
    Quillmoor::Ripened::SecurePlayerPrefs::SetObject(Quillmoor::Ripened::GameModel::LIFETIME_KEY, playedGames(60).toNrbf(),
                                                     platform::BuildSettings::statePassword());
    EXPECT_TRUE(Quillmoor::Ripened::SecurePlayerPrefs::Save());
    EXPECT_TRUE(Quillmoor::Ripened::ReplayRecord::keep(Quillmoor::Ripened::ReplayFile::read(kBestGame)));
    run("statistics.script");
  }
};

// RIPEN_UPDATE_EXPECTED=1 checks in the new dumps after an intended change (ScriptFiles.h).
TEST(StatisticsScriptTest, TheScreenAndTheBestGamesReplayShowInEveryLanguageAtBothSizes) {
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    StatisticsRun run(width, height);
    EXPECT_EQ(run.exitCode, 0) << run.err.str();
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    expectCheckedIn("statistics.expected", run.out.str());
    for (const char* language : kShotLanguages) {
      for (const char* screen : {"statistics-", "replay-"}) {
        std::string error;
        const std::string shot = screen + std::string(language) + ".png";
        const auto picture = ripen::app::PngFile::read((run.shots.path() / shot).string(), error);
        ASSERT_TRUE(picture) << shot << ": " << error;
        EXPECT_EQ(picture->width(), width) << shot;
        EXPECT_EQ(picture->height(), height) << shot;
      }
    }
    run.keepShots(std::to_string(width) + "-");
  }
}

}  // namespace
