#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "app/headless/PlayDump.h"
#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "app/simulate/GreedyBot.h"
#include "content/MainScene.h"
#include "ui/LanguageManager.h"
#include "tests/e2e/PlaySession.h"

// The greedy bot (seed 7) plays the play scene from its first start as a player would: it
// chooses each placement on the scene's own model, and the runner carries it out as taps below
// the board for the turns and one drag for the drop. Every command is written down, so the
// transcript is a script that `ripen run --seed 7` replays on a fresh data folder.
class BotGame {
 public:
  static constexpr float kStep = 1.0f / 60;
  static constexpr int kBoardDumpEvery = 10;  // moves
  static constexpr int kMaxMoves = 1000;
  static constexpr int kMaxSettleFrames = 600;

  // The phrases are picked from the seed as `ripen run --seed 7` picks them.
  BotGame() : play_(false, false), runner_(play_.session, play_.log, kStep, out_, err_) {
    Quillmoor::Ripened::LanguageManager::Instance().seedRandom(7);
    runner_.useServices(play_.services, play_.config, {});
  }

  // Plays the running game until it is over, with a board dump every few moves; the reason
  // when a move went wrong, else nothing.
  std::string playGame() {
    Quillmoor::Ripened::CtrlGame& game = *play_.game();
    for (int move = 1; game.model->status == Quillmoor::Ripened::GameModelStatus::STARTED; ++move) {
      if (move > kMaxMoves) return "the game did not end";
      const auto placement = bot_.choose(*game.model);
      if (!placement) return "move " + std::to_string(move) + ": the piece fits nowhere";
      if (const std::string failure = carryOut(game, *placement); !failure.empty()) {
        return "move " + std::to_string(move) + ": " + failure;
      }
      if (move % kBoardDumpEvery == 0) perform("echo after move " + std::to_string(move) + "\ndump board");
    }
    return {};
  }

  // Runs the lines as the next lines of the script (dump headers name their line there).
  void perform(const std::string& lines) {
    auto parsed = ripen::app::ScriptParser::parse(lines);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    for (auto& command : parsed.commands) command.line += lineCount_;
    record(lines);
    runner_.run(parsed.commands);
  }

  // Writes lines into the script without running them (comments).
  void record(const std::string& lines) {
    script_ += lines + "\n";
    lineCount_ += static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) + 1;
  }

  const std::string& script() const { return script_; }
  std::string output() const { return out_.str(); }
  // What the runner reported as failed, line by line.
  std::string errors() const { return err_.str(); }
  PlaySession& play() { return play_; }

 private:
  static std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
  }

  // The placement as taps and a drag; the reason when the piece did not land there.
  std::string carryOut(Quillmoor::Ripened::CtrlGame& game, const ripen::app::Bot::Placement& placement) {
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
    const auto oneFrame = ripen::app::ScriptParser::parse("frames 1").commands;
    int frames = 1;
    runner_.run(oneFrame);
    for (; !ripen::app::PlayDump::settled(play_.session.world()) && frames < kMaxSettleFrames; ++frames) {
      runner_.run(oneFrame);
    }
    record("frames " + std::to_string(frames));
    return ripen::app::PlayDump::settled(play_.session.world());
  }

  PlaySession play_;
  std::ostringstream out_;
  std::ostringstream err_;
  ripen::app::ScriptRunner runner_;
  ripen::app::GreedyBot bot_{7};
  std::string script_;
  int lineCount_ = 0;
};
