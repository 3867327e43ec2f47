#include <gtest/gtest.h>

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

}  // namespace
