#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/log/Debug.h"
#include "tests/e2e/BotGame.h"
#include "tests/e2e/CheckedInRun.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

namespace {

using Quillmoor::Ripened::GameModelStatus;

// From the first start: the tutorial, then a whole game, and what the game shows at its end;
// the reason when a move went wrong, else nothing.
std::string playToTheEnd(BotGame& game) {
  game.record("# Written by tests/e2e/BotGameTest.cpp: the greedy bot (seed 7) plays main_scene --seed 7 from\n"
              "# its first start, the tutorial and a whole game, by taps below the board and drags.");
  game.perform("frames 1\nclick Canvas/HomeScreen/PlayButton\nframes 1");
  if (const std::string failure = game.playGame(); !failure.empty()) return failure;
  game.perform(
      "echo the game is over\ndump board\ndump next\ndump stats\ndump coins\nwait 2\ndump screens\ndump label "
      "Canvas/LoseScreen/WowWord");
  return game.errors();
}

// The script and its output are checked in: `ripen run --headless --scene main_scene --seed 7
// --data-dir "$(mktemp -d)" --script tests/e2e/bot-game.script` prints bot-game.expected.
TEST(BotGameTest, TheGreedyBotPlaysAWholeGameThroughDragsAsCheckedIn) {
  BotGame game;
  engine::Debug::Capture log;
  ASSERT_EQ(playToTheEnd(game), "");
  EXPECT_EQ(game.play().game()->model->status, GameModelStatus::FINISHED);
  expectCheckedIn("bot-game.script", game.script());
  expectCheckedIn("bot-game.expected", game.output());
  for (const std::string& line : log.lines()) EXPECT_NE(line.rfind("error", 0), 0u) << line;
}

TEST(BotGameTest, TheCheckedInScriptReplaysTheGameOnTheCommandLine) {
  TempFolder data;
  expectCheckedIn("bot-game.expected", runCheckedInScript(data.path(), "bot-game.script"));
}

}  // namespace
