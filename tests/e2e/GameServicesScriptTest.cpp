#include <gtest/gtest.h>

#include <string>

#include "engine/log/Debug.h"
#include "tests/e2e/BotGame.h"
#include "tests/e2e/CheckedInRun.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

namespace {

// A failed and a cancelled sign-in open nothing; a successful one opens the achievements view.
// Then the greedy bot plays two games (the first after the tutorial) while signed in, and the
// leaderboard control shows the high scores the finished games submitted.
std::string signInAndPlayTwoGames(BotGame& game) {
  game.record("# Written by tests/e2e/GameServicesScriptTest.cpp: sign-ins that fail, are cancelled and succeed,\n"
              "# then the greedy bot (seed 7) plays two games of main_scene --seed 7 while signed in.");
  game.perform("frames 1\nsignin fail\nclick Canvas/HomeScreen/AchievementsButton\nframes 2\ndump screens\ndump provider");
  game.perform("signin cancel\nclick Canvas/HomeScreen/LeaderboardButton\nframes 2\ndump screens\ndump provider");
  game.perform("signin succeed\nclick Canvas/HomeScreen/AchievementsButton\nframes 2\ndump screens\ndump provider");
  game.perform(
      "dump label Canvas/AchievementsPopUp/Card/Page\ndump label Canvas/AchievementsPopUp/Card/Row0/Name\n"
      "dump label Canvas/AchievementsPopUp/Card/Row0/Progress\nback\nwait 0.3\ndump screens");
  game.perform("click Canvas/HomeScreen/PlayButton\nframes 1");
  if (const std::string failure = game.playGame(); !failure.empty()) return "first game: " + failure;
  game.perform("echo the first game is over\nwait 2\ndump stats\ndump provider\nclick Canvas/LoseScreen/RestartButton\nframes 1");
  if (const std::string failure = game.playGame(); !failure.empty()) return "second game: " + failure;
  game.perform(
      "echo the second game is over\nwait 2\ndump stats\ndump provider\nclick Canvas/LoseScreen/HomeButton\nwait 0.3\n"
      "click Canvas/HomeScreen/LeaderboardButton\nframes 2\ndump screens\n"
      "dump label Canvas/LeaderboardPopUp/Card/Score0/Score\nclick Canvas/LeaderboardPopUp/Card/Close\nwait 0.3\n"
      "click Canvas/HomeScreen/AchievementsButton\nframes 2\ndump label Canvas/AchievementsPopUp/Card/Row0/Progress");
  return game.errors();
}

// The script and its output are checked in: `ripen run --headless --scene main_scene --seed 7
// --data-dir "$(mktemp -d)" --script tests/e2e/game-services.script` prints game-services.expected.
TEST(GameServicesScriptTest, SignInsReportsAndTheLeaderboardAfterTwoGamesAsCheckedIn) {
  BotGame game;
  engine::Debug::Capture log;
  ASSERT_EQ(signInAndPlayTwoGames(game), "");
  expectCheckedIn("game-services.script", game.script());
  expectCheckedIn("game-services.expected", game.output());
}

TEST(GameServicesScriptTest, TheCheckedInScriptReplaysOnTheCommandLine) {
  TempFolder data;
  EXPECT_EQ(runCheckedInScript(data.path(), "game-services.script"), readFile(sourceFolder() / "game-services.expected"));
}

}  // namespace
