#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "app/render/PngFile.h"
#include "engine/log/Debug.h"
#include "foundation/SettingsStore.h"
#include "tests/e2e/BotGame.h"
#include "tests/e2e/CheckedInRun.h"
#include "tests/e2e/PhotographedScript.h"
#include "tests/e2e/PlaySession.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

namespace {


// Today's daily game from the home screen, played to its end by the greedy bot; its result
// copied, and what the game keeps of it. The reason when a move went wrong, else nothing.
std::string playTheDailyGame(BotGame& game) {
  game.record("# Written by tests/e2e/DailyGameScriptTest.cpp: on a fixed date, the greedy bot (seed 7) plays the\n"
              "# daily game of main_scene from its first start by taps below the board and drags; the lose\n"
              "# screen's result is copied, then the daily record, and the home screen's line of the daily game.");
  game.perform("clock 2026-05-14 12:00:00\nframes 1\nclick Canvas/HomeScreen/DailyButton\nframes 1\ndump screens\ndump daily");
  if (const std::string failure = game.playGame(); !failure.empty()) return failure;
  game.perform(
      "echo the game is over\ndump board\ndump stats\nwait 2\ndump screens\ndump clipboard\n"
      "click Canvas/LoseScreen/DailyShareButton\nframes 1\ndump clipboard\ndump label Canvas/LoseScreen/DailyShareButton\n"
      "dump daily\nclick Canvas/LoseScreen/HomeButton\nwait 0.5\ndump screens\ndump label Canvas/HomeScreen/DailyStatus");
  return game.errors();
}

// `ripen run --headless --scene main_scene --seed 7 --data-dir "$(mktemp -d)" --script
// tests/e2e/daily-game.script` prints daily-game.expected.
TEST(DailyGameScriptTest, TheDailyGameIsPlayedSharedAndKeptAsCheckedIn) {
  BotGame game;
  engine::Debug::Capture log;
  ASSERT_EQ(playTheDailyGame(game), "");
  EXPECT_EQ(game.play().game()->dailyDay(), "2026-05-14");
  expectCheckedIn("daily-game.script", game.script());
  expectCheckedIn("daily-game.expected", game.output());
  for (const std::string& line : log.lines()) EXPECT_NE(line.rfind("error", 0), 0u) << line;
}

TEST(DailyGameScriptTest, TheCheckedInScriptPlaysTheSameDailyGameOnTheCommandLine) {
  TempFolder data;
  expectCheckedIn("daily-game.expected", runCheckedInScript(data.path(), "daily-game.script"));
}

// A level with one free cell, beside two 6s, where the day's first piece ripens nothing: it fills the
// board, and the game is over.
constexpr const char* kLastCell = "12121\r\n21212\r\n12121\r\n21216\r\n12160\r\n";

// The end-of-daily-game script in one language at one screen size, its picture written to a
// folder of its own.
struct DailyEndRun : PhotographedScript {
  DailyEndRun(const char* language, int width, int height) : PhotographedScript(true, width, height) {
    auto settings = Quillmoor::Ripened::SettingsStore::load(engine::SystemLanguage::English);
    settings->language = *engine::systemLanguageFromName(language);
    EXPECT_TRUE(Quillmoor::Ripened::SettingsStore::save(*settings));
    play.game()->levelAsset = kLastCell;
    run("daily-end.script");
  }
};

// RIPEN_UPDATE_EXPECTED=1 checks in the new dumps after an intended change (ScriptFiles.h).
TEST(DailyGameScriptTest, TheEndOfADailyGameIsPhotographedInEveryLanguageAtBothSizes) {
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    for (const char* language : kLanguages) {
      SCOPED_TRACE(std::string(language) + ", " + std::to_string(width) + " x " + std::to_string(height));
      DailyEndRun run(language, width, height);
      EXPECT_EQ(run.exitCode, 0) << run.err.str();
      expectCheckedIn("daily-end.expected", run.out.str());
      std::string error;
      const auto picture = ripen::app::PngFile::read((run.shots.path() / "daily-end.png").string(), error);
      ASSERT_TRUE(picture) << error;
      EXPECT_EQ(picture->width(), width);
      EXPECT_EQ(picture->height(), height);
      run.keepShots(std::to_string(width) + "-" + language + "-");
    }
  }
}

}  // namespace
