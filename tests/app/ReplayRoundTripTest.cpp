#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/replay/ReplayCommand.h"
#include "app/simulate/GreedyBot.h"
#include "app/simulate/RandomBot.h"
#include "content/MainScene.h"
#include "model/GameReplay.h"
#include "model/ReplayFile.h"
#include "model/ReplayPlayback.h"
#include "model/ReplayRecord.h"
#include "tests/model/ModelFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using Quillmoor::Ripened::GameReplay;
using Quillmoor::Ripened::ReplayFile;
using Quillmoor::Ripened::ReplayPlayback;

class ReplayRoundTripTest : public ripen::test::ModelFixture {
 protected:
  // A whole game of the bot on the level's board from `seed`, and its replay.
  GameReplay botGame(ripen::app::Bot& bot, std::uint32_t seed) {
    model.setRandomSource(std::make_shared<Quillmoor::Ripened::RandomSource>(seed));
    const std::string level = ripen::content::MainScene::levelText();
    model.InitModel(level);
    model.StartGame();
    while (model.status == Status::STARTED) {
      if (!bot.playMove(model)) ADD_FAILURE() << "the bot found no place";
    }
    return GameReplay::of(seed, *GameModel::describedBoard(level), *model.stats);
  }
};

// Every way a replay travels (as played, through the stored record, through a replay file) ends
// with the score and the board of the game it was made from.
TEST_F(ReplayRoundTripTest, BotGamesReplayToTheirScoreAndBoard) {
  finishTutorial();
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    ripen::app::RandomBot random(seed);
    ripen::app::GreedyBot greedy(seed);
    for (ripen::app::Bot* bot : {static_cast<ripen::app::Bot*>(&random), static_cast<ripen::app::Bot*>(&greedy)}) {
      const GameReplay replay = botGame(*bot, seed);
      const auto stored = GameReplay::fromNrbf(replay.toNrbf());
      ASSERT_TRUE(stored);
      const GameReplay fromFile = ReplayFile::read(ReplayFile::write(*stored));
      ASSERT_EQ(fromFile, replay);
      ReplayPlayback playback(std::make_shared<const GameReplay>(fromFile));
      while (!playback.finished()) playback.step();
      EXPECT_NO_THROW(playback.checkEnd());
      EXPECT_EQ(playback.stats().score, model.stats->score);
      EXPECT_EQ(playback.stats().comboCount, model.stats->comboCount);
      EXPECT_EQ(playback.board().asString(), model.board->asString());
      EXPECT_TRUE(playback.board().isBoardFull());
    }
  }
}

TEST_F(ReplayRoundTripTest, TheCommandPrintsAFileTurnByTurnAndWritesItAgain) {
  finishTutorial();
  ripen::app::GreedyBot bot(3);
  const GameReplay replay = botGame(bot, 3);
  TempFolder folder;
  const auto file = folder / "game.replay";
  std::ofstream(file) << ReplayFile::write(replay);

  std::ostringstream out, err;
  ASSERT_EQ(ripen::app::runReplay(std::vector<std::string>{"--file", file.string(), "--headless"}, out, err), 0) << err.str();
  const std::string printed = out.str();
  EXPECT_NE(printed.find("turn 1: " + ReplayFile::turnLine(replay.moves.front())), std::string::npos);
  EXPECT_NE(printed.find("replayed score " + std::to_string(replay.score) + " = stored score"), std::string::npos);
  std::string lastBoard = model.board->asString();
  std::erase(lastBoard, '\r');
  EXPECT_TRUE(printed.ends_with(lastBoard + "replayed score " + std::to_string(replay.score) + " = stored score " +
                                std::to_string(replay.score) + "\n"));

  const auto copy = folder / "copy.replay";
  std::ostringstream written, none;
  ASSERT_EQ(ripen::app::runReplay(std::vector<std::string>{"--file", file.string(), "--write", copy.string()}, written, none), 0) << none.str();
  std::ifstream in(copy);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), ReplayFile::write(replay));
}

TEST_F(ReplayRoundTripTest, TheCommandRefusesWhatIsNoReplay) {
  TempFolder folder;
  std::ofstream(folder / "notes.txt") << "shopping list\n";
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  const std::vector<Case> cases = {
      {{"--file", (folder / "notes.txt").string(), "--headless"}, 1, "is refused: line 1: not a replay"},
      {{"--file", folder.path().string(), "--headless"}, 1, "is not a file that can be read"},
      {{"--data-dir", folder.path().string(), "--headless"}, 1, "no finished game is kept yet"},
      {{"--file"}, 2, "--file needs a value"},
      {{"best", "--file", "x"}, 2, "leave out 'best'"},
      {{"best", "last"}, 2, "unexpected argument 'last'"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(ripen::app::runReplay(c.args, out, err), c.code) << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
}

}  // namespace
