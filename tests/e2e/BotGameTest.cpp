#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/RunCommand.h"
#include "app/headless/PlayDump.h"
#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "app/simulate/GreedyBot.h"
#include "engine/log/Debug.h"
#include "model/GameMove.h"
#include "ui/LanguageManager.h"
#include "tests/e2e/PlaySession.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/TempFolder.h"

namespace {

using Quillmoor::Ripened::GameModelStatus;
using ripen::app::Bot;
using ripen::app::PlayDump;
using ripen::app::ScriptParser;
using ripen::app::ScriptRunner;

constexpr float kStep = 1.0f / 60;
constexpr int kBoardDumpEvery = 10;  // moves
constexpr int kMaxMoves = 1000;
constexpr int kMaxSettleFrames = 600;

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// The greedy bot plays the play scene from its first start (the tutorial, then a whole game)
// as a player would: it chooses each placement on the scene's own model, and the runner carries
// it out as taps below the board for the turns and one drag for the drop. Every command is
// written down, so the transcript is a script that `ripen run` replays.
class BotGame {
 public:
  // The phrases are picked from the seed as `ripen run --seed 7` picks them.
  BotGame() : play_(false, false), runner_(play_.session, play_.log, kStep, out_, err_) {
    Quillmoor::Ripened::LanguageManager::Instance().seedRandom(7);
  }

  // Plays until the game is over; the reason when a move went wrong, else nothing.
  std::string playToTheEnd() {
    record("# Written by tests/e2e/BotGameTest.cpp: the greedy bot (seed 7) plays main_scene --seed 7 from\n"
           "# its first start, the tutorial and a whole game, by taps below the board and drags.");
    perform("frames 1\nclick Canvas/HomeScreen/PlayButton\nframes 1");
    Quillmoor::Ripened::CtrlGame& game = *play_.game();
    ripen::app::GreedyBot bot(7);
    for (int move = 1; game.model->status == GameModelStatus::STARTED; ++move) {
      if (move > kMaxMoves) return "the game did not end";
      const auto placement = bot.choose(*game.model);
      if (!placement) return "move " + std::to_string(move) + ": the piece fits nowhere";
      if (const std::string failure = carryOut(game, *placement); !failure.empty()) {
        return "move " + std::to_string(move) + ": " + failure;
      }
      if (move % kBoardDumpEvery == 0) perform("echo after move " + std::to_string(move) + "\ndump board");
    }
    perform("echo the game is over\ndump board\ndump next\ndump stats\ndump coins\nwait 2\ndump screens\ndump label Canvas/LoseScreen/WowWord");
    return err_.str();
  }

  const std::string& script() const { return script_; }
  std::string output() const { return out_.str(); }
  PlaySession& play() { return play_; }

 private:
  // The placement as taps and a drag; the reason when the piece did not land there.
  std::string carryOut(Quillmoor::Ripened::CtrlGame& game, const Bot::Placement& placement) {
    const std::size_t movesBefore = game.model->stats->moves.size();
    // Each turn waits for the holder's rotation clip.
    for (int turn = 0; turn < placement.rotations; ++turn) perform("tap 2 -7 world\nframes 10");
    // The finger one unit below the holder's rest place over the target cell (docs/headless-script.md).
    const engine::Vector3 rest = game.getPositionDependingOnRotation();
    const float fingerX = static_cast<float>(placement.x) + ripen::content::MainScene::kDropOffsetX - rest.x;
    const float fingerY = static_cast<float>(-placement.y) - 1 - rest.y;
    perform("drag 0.8 2 -6.5 " + number(fingerX) + " " + number(fingerY) + " " + number(fingerX) + " " +
            number(fingerY) + " world");
    if (!settle()) return "the merges did not come to rest";
    const auto& moves = game.model->stats->moves;
    if (moves.size() != movesBefore + 1 || moves.back()->placedOnX != placement.x ||
        moves.back()->placedOnY != placement.y) {
      return "the drop did not land on (" + std::to_string(placement.x) + ", " + std::to_string(placement.y) + ")";
    }
    return {};
  }

  // Plays frames until the playback has drained, then writes them down as one command.
  bool settle() {
    const auto oneFrame = ScriptParser::parse("frames 1").commands;
    int frames = 1;
    runner_.run(oneFrame);
    for (; !PlayDump::settled(play_.session.world()) && frames < kMaxSettleFrames; ++frames) runner_.run(oneFrame);
    record("frames " + std::to_string(frames));
    return PlayDump::settled(play_.session.world());
  }

  // Runs the lines as the next lines of the script (dump headers name their line there).
  void perform(const std::string& lines) {
    auto parsed = ScriptParser::parse(lines);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    for (auto& command : parsed.commands) command.line += lineCount_;
    record(lines);
    runner_.run(parsed.commands);
  }

  void record(const std::string& lines) {
    script_ += lines + "\n";
    lineCount_ += static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) + 1;
  }

  PlaySession play_;
  std::ostringstream out_;
  std::ostringstream err_;
  ScriptRunner runner_;
  std::string script_;
  int lineCount_ = 0;
};

// The script and its output are checked in: `ripen run --headless --scene main_scene --seed 7
// --data-dir "$(mktemp -d)" --script tests/e2e/bot-game.script` prints bot-game.expected.
TEST(BotGameTest, TheGreedyBotPlaysAWholeGameThroughDragsAsCheckedIn) {
  BotGame game;
  engine::Debug::Capture log;
  ASSERT_EQ(game.playToTheEnd(), "");
  EXPECT_EQ(game.play().game()->model->status, GameModelStatus::FINISHED);
  expectCheckedIn("bot-game.script", game.script());
  expectCheckedIn("bot-game.expected", game.output());
  for (const std::string& line : log.lines()) EXPECT_NE(line.rfind("error", 0), 0u) << line;
}

TEST(BotGameTest, TheCheckedInScriptReplaysTheGameOnTheCommandLine) {
  TempFolder data;
  const std::string script = (sourceFolder() / "bot-game.script").string();
  testing::internal::CaptureStdout();
  const int exitCode = ripen::app::runHeadless(
      {"--headless", "--scene", "main_scene", "--seed", "7", "--data-dir", data.path().string(), "--script", script});
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(exitCode, 0);
  expectCheckedIn("bot-game.expected", output);
}

}  // namespace
