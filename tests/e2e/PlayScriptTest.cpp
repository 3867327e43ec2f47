/*
 * Drives whole game sessions through PlaySession and checks them from three sides: the text a
 * script run prints, the colours of a rendered frame, and the agreement of views and model under
 * random input. The session advances only when a test or the ScriptRunner steps it, here by 1/60 s
 * at a time, so game time does not follow the real clock. Input goes in between steps, and the
 * state is read after them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/BestTextRenderer.h"
#include "app/headless/PlayDump.h"
#include "app/headless/ScriptParser.h"
#include "app/headless/ScriptRunner.h"
#include "app/session/GameSession.h"
#include "app/session/HeadlessFrontEnd.h"
#include "content/MainScene.h"
#include "content/PlayPalette.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "model/SilentEventSender.h"
#include "platform/LocalCurrencyStorage.h"
#include "scene/CtrlGame.h"

#include "tests/e2e/PlaySession.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/FinishedTutorial.h"

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::Events;
using ripen::app::PlayDump;
using ripen::app::ScriptParser;
using ripen::app::ScriptRunner;

// The play script's output is checked in beside it.
// RIPEN_UPDATE_EXPECTED=1 checks in the new dumps after an intended change (ScriptFiles.h).
TEST(PlayScriptTest, OutputMatchesTheCheckedInDump) {
  // A new player's state: the tutorial is not done and the home screen comes first. The two tests
  // below pass true alone, which skips both and starts straight in a game.
  PlaySession play(false, false);
  const auto parsed = ScriptParser::parse(readFile(sourceFolder() / "play.script"));
  ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
  std::ostringstream out;
  std::ostringstream err;
  ScriptRunner runner(play.session, play.log, 1.0f / 60, out, err);
  EXPECT_EQ(runner.run(parsed.commands), 0);
  EXPECT_EQ(err.str(), "");
  expectCheckedIn("play.expected", out.str());
}

// The camera frames the board and the piece holder in portrait, with every value in its colour.
TEST(PlayScriptTest, TheScreenShowsTheBoardAndThePieceWhereTheyBelong) {
  PlaySession play(true);
  // Half a second of game time passes before the picture is taken.
  for (int i = 0; i < 30; ++i) play.session.step(1.0f / 60);
  const ripen::app::PixelBuffer& frame = play.session.render();
  ASSERT_EQ(frame.width(), 540);
  ASSERT_EQ(frame.height(), 960);
  using Rgba = ripen::app::PixelBuffer::Rgba;
  // A pointer to the static conversion, so that the table below can turn palette colours into the
  // pixel type that frame.at returns.
  const auto rgb = &ripen::app::PixelBuffer::toRgba;
  using ripen::content::PlayPalette;
  struct Point {
    const char* what;
    engine::Vector2 world;
    Rgba expected;
  };
  // The scene's level: a 1 on (1, 1), a 2 on (4, 1), a 1 on (2, 2), a 2 on (1, 3), a 1 on (4, 4).
  const Point points[] = {
      {"background above the board, beside the high score", {1, 2.5f}, rgb(PlayPalette::kBackground)},
      {"board frame, left edge", {-0.56f, -2}, rgb(PlayPalette::kBoardFrame)},
      {"board frame, bottom right corner", {4.58f, -4.58f}, rgb(PlayPalette::kBoardFrame)},
      {"empty cell (0, 0)", {0, 0}, rgb(PlayPalette::kCell)},
      {"tile 1 on (1, 1), beside its dot", {1.35f, -1}, rgb(PlayPalette::kTiles[0].tile)},
      {"tile 1 on (1, 1), its dot", {1, -1}, rgb(PlayPalette::kTiles[0].ink)},
      {"tile 2 on (4, 1)", {4.35f, -1.35f}, rgb(PlayPalette::kTiles[1].tile)},
      {"tile 1 on (4, 4), the lowest row", {4.35f, -4.35f}, rgb(PlayPalette::kTiles[0].tile)},
      {"background between the board and the piece", {2, -5.2f}, rgb(PlayPalette::kBackground)},
  };
  // The points are given in world units and go through the camera, so the check covers the framing
  // as well as the colours. The cast drops the fraction to pick the pixel that contains the point.
  for (const Point& p : points) {
    const ripen::app::ScreenPoint at = play.screenOf(p.world.x, p.world.y);
    EXPECT_EQ(frame.at(static_cast<int>(at.x), static_cast<int>(at.y)), p.expected) << p.what;
  }
  // The next piece rests centred under the board: its left tile's colour at world (1.5 or 2, -6.5).
  const auto& piece = *play.game()->model->nextBoard;
  // A tile's ink sits at its centre, so the sample is taken 0.35 to the left of it: 1.5 - 0.35 =
  // 1.15 for a pair, 2 - 0.35 = 1.65 for a single tile.
  const float left = play.game()->isBoardTwoPieces ? 1.15f : 1.65f;
  const ripen::app::ScreenPoint at = play.screenOf(left, -6.5f);
  // Tile values start at 1 and the palette at index 0, so a tile of value 2 has its colour in
  // kTiles[1].
  EXPECT_EQ(frame.at(static_cast<int>(at.x), static_cast<int>(at.y)),
            rgb(PlayPalette::kTiles[static_cast<std::size_t>(piece.pieces(0, 0)->value - 1)].tile));
  // The colour alone would not show where the piece is: it must also lie in the lower part of the
  // 960 rows, clear of the bottom edge.
  EXPECT_GT(at.y, 700);
  EXPECT_LT(at.y, 900);
}

// Many frames of random taps and drags, keys, recycles, wand uses, back keys, pauses, resumes
// and restarts: nothing fails, and
// whenever the playback has drained, the views show exactly the model's board.
TEST(PlayScriptTest, ALongRandomRunKeepsTheViewsInStepWithTheBoard) {
  PlaySession play(true);
  engine::Debug::Capture capture;
  // The fixed seed makes a failing round come up again in the next run of the same build.
  std::mt19937 random(20261224);
  std::uniform_real_distribution<float> x(0, 540);
  std::uniform_real_distribution<float> y(0, 960);
  std::uniform_int_distribution<int> action(0, 99);
  std::uniform_int_distribution<int> hold(1, 40);
  std::uniform_real_distribution<float> boardX(-0.9f, 4.9f);
  std::uniform_real_distribution<float> boardY(-6.9f, -1.1f);
  constexpr float kStep = 1.0f / 60;
  int checked = 0;
  std::size_t placements = 0;
  std::size_t lastMoves = 0;
  int rounds = 0;
  // One draw of 0 to 99 picks the round's action; 75 and above does nothing but let a frame pass,
  // which gives the playback time to drain.
  for (; rounds < 3000 && !play.session.quitting(); ++rounds) {
    const int round = rounds;
    const int a = action(random);
    if (a < 20) {  // a tap anywhere
      const ripen::app::ScreenPoint at{x(random), y(random)};
      play.session.pointerDown(0, at);
      play.session.step(kStep);
      play.session.pointerUp(0, at);
    } else if (a < 55) {  // a drag towards the board, held there for a while
      const ripen::app::ScreenPoint to = play.screenOf(boardX(random), boardY(random));
      play.session.pointerDown(0, {x(random), y(random)});
      // The pointer is moved again before every frame of the hold, 1 to 40 of them, so the drag
      // spans several steps before it is released.
      for (int i = hold(random); i > 0; --i) {
        play.session.pointerMove(0, to);
        play.session.step(kStep);
      }
      play.session.pointerUp(0, to);
    } else if (a < 62) {
      // Of 55 to 61, the odd numbers press Space and the even ones Left.
      play.session.keyDown(a % 2 ? "Space" : "Left");
    } else if (a < 64) {
      play.session.keyDown("Enter");
    } else if (a < 65 && play.game()->model->status == Quillmoor::Ripened::GameModelStatus::STARTED) {
      // Needs a running game. When none is running, a draw of 64 fails this condition and falls
      // through to the pause branch below.
      play.session.backKey();  // home; from home it would quit
    } else if (a < 67) {
      play.session.applicationPause(true);
      play.session.step(kStep);
      play.session.applicationPause(false);
    } else if (a < 70) {
      EventManager::SendEvent(Events::ON_CHANGE_NEXT_PIECE);
    } else if (a < 73) {
      EventManager::SendEvent(Events::ON_ACTIVATE_MAGIC_WAND);  // the next tap upgrades a tile
    } else if (a < 75 && play.game()->model->status != Quillmoor::Ripened::GameModelStatus::STARTED) {
      // Restarts only when no game is running; during a game, 73 and 74 leave just the step below.
      play.game()->onRestart();
    }
    play.session.step(kStep);
    // While moves are still being played back the views may lag behind the model, so the boards
    // are compared only once everything has settled.
    if (PlayDump::settled(play.session.world())) {
      const std::string board = PlayDump::board(play.session.world());
      std::istringstream lines(board);
      std::string line;
      // Drops the heading line; the rows follow.
      std::getline(lines, line);
      while (std::getline(lines, line)) {
        // A row holds the model's five cells, two characters between, then the views' cells from
        // index 7. A '#' in the model counts as '0', so model "1#002" needs views "10002".
        const std::string model = line.substr(0, 5);
        std::string expected = model;
        for (char& c : expected) c = c == '#' ? '0' : c;
        ASSERT_EQ(line.substr(7), expected) << "round " << round << "\n" << board;
      }
      ++checked;
    }
    const std::size_t moves = play.game()->model->stats->moves.size();
    // Only growth counts. If the list gets shorter, as from 12 moves to 0, nothing is added, and
    // lastMoves follows it down so that the next move counts again.
    if (moves > lastMoves) placements += moves - lastMoves;
    lastMoves = moves;
  }
  // Fewer rounds would mean that the game quit on the way.
  EXPECT_EQ(rounds, 3000);
  // These two floors keep the test from passing on a run that hardly ever settled or placed next
  // to nothing.
  EXPECT_GT(checked, 1000);
  EXPECT_GT(placements, 20u);
  // rfind from position 0 matches only at the start of the line, so "error" further along in a
  // message is allowed.
  for (const std::string& line : capture.lines()) EXPECT_NE(line.rfind("error", 0), 0u) << line;
}

}  // namespace
