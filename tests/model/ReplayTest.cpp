#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/SecurePlayerPrefs.h"
#include "platform/BuildSettings.h"
#include "model/ReplayError.h"
#include "model/ReplayFile.h"
#include "model/ReplayFileError.h"
#include "model/ReplayPlayback.h"
#include "model/ReplayRecord.h"
#include "tests/model/ModelFixture.h"

namespace ripen::test {
namespace {

using Quillmoor::Ripened::GameReplay;
using Quillmoor::Ripened::ReplayError;
using Quillmoor::Ripened::ReplayFile;
using Quillmoor::Ripened::ReplayFileError;
using Quillmoor::Ripened::ReplayPlayback;
using Quillmoor::Ripened::ReplayRecord;

// A small game of four turns: two 1s beside a placed 1 ripen into a 2, a wand makes it a 3.
//   board 00000 00000 00000 00000 11000, turns: place 2 4 "10/00" (merge of 1s into a 2 on (2, 4)),
//   wand 2 4 3, place 0 0 "12/00", place 3 0 "40/30".
const char* const kGoodFile =
    "ripen replay 1\n"
    "seed 7\n"
    "score 3\n"
    "board 00000 00000 00000 00000 11000\n"
    "moves 4\n"
    "place 2 4 10 00\n"
    "wand 2 4 3\n"
    "place 0 0 12 00\n"
    "place 3 0 40 30\n"
    "end\n";

GameReplay replayWithScore(std::int32_t score, std::uint32_t seed = 0) {
  GameReplay replay;
  replay.seed = seed;
  replay.score = score;
  return replay;
}

TEST(ReplayFileTest, ReadsPlaysAndWritesTheSameText) {
  const GameReplay replay = ReplayFile::read(kGoodFile);
  EXPECT_EQ(replay.seed, 7u);
  ASSERT_EQ(replay.moves.size(), 4u);
  EXPECT_EQ(replay.moves[1].kind, GameReplay::Move::Kind::Wand);
  EXPECT_EQ(ReplayFile::write(replay), kGoodFile);
  const auto stats = ReplayPlayback::playThrough(std::make_shared<const GameReplay>(replay));
  EXPECT_EQ(stats.score, 3);
}

TEST(ReplayFileTest, KeepsTheDayAndTakesWindowsLineEnds) {
  std::string text = kGoodFile;
  text.insert(text.find("score"), "day 2026-05-14\n");
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const GameReplay replay = ReplayFile::read(crlf);
  EXPECT_EQ(replay.day, "2026-05-14");
  EXPECT_EQ(ReplayFile::write(replay), text);
}

struct BadFile {
  const char* name;
  std::string text;
  std::size_t line;
  const char* reason;
};

std::string replaced(const std::string& from, const std::string& to) {
  std::string text = kGoodFile;
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(ReplayFileTest, RefusesWithTheLineAndTheReason) {
  const std::string good = kGoodFile;
  const std::vector<BadFile> cases = {
      {"empty", "", 1, "cut short"},
      {"not a replay", "{\"moves\": []}\n", 1, "not a replay"},
      {"binary", std::string("ripen replay 1\n\x01\x02", 17), 2, "not a line of text"},
      {"wrong version", replaced("ripen replay 1", "ripen replay 2"), 1, "version '2' is not known"},
      {"no seed", replaced("seed 7\n", ""), 2, "'seed' expected"},
      {"seed out of range", replaced("seed 7", "seed 4294967296"), 2, "not a whole number"},
      {"bad day", replaced("score 3", "day 2026-5-14\nscore 3"), 3, "YYYY-MM-DD"},
      {"short board row", replaced("11000", "1100"), 4, "five cells"},
      {"unknown cell", replaced("11000", "11X00"), 4, "'X' is no cell"},
      {"unknown turn", replaced("wand 2 4 3", "bomb 2 4"), 7, "'place' or 'wand' expected"},
      {"piece off the board", replaced("place 3 0 40 30", "place 5 0 40 30"), 9, "does not fit at (5, 0)"},
      {"piece on a tile", replaced("place 0 0 12 00", "place 2 4 12 00"), 8, "does not fit"},
      {"tiles across a corner", replaced("place 3 0 40 30", "place 3 0 40 03"), 9, "do not touch"},
      {"empty piece", replaced("place 3 0 40 30", "place 3 0 00 00"), 9, "empty"},
      {"wand on nothing", replaced("wand 2 4 3", "wand 3 3 3"), 7, "no tile of 1 to 6"},
      {"wand skips a value", replaced("wand 2 4 3", "wand 2 4 4"), 7, "makes a 2 into 4"},
      {"wrong score", replaced("score 3", "score 30"), 3, "the turns score 3, the replay says 30"},
      {"truncated", good.substr(0, good.find("place 3 0")), 9, "cut short"},
      {"no end", replaced("end\n", ""), 10, "cut short"},
      {"more after the end", good + "place 0 1 10 00\n", 11, "nothing may follow"},
  };
  for (const BadFile& bad : cases) {
    SCOPED_TRACE(bad.name);
    try {
      ReplayFile::read(bad.text);
      ADD_FAILURE() << "accepted";
    } catch (const ReplayFileError& error) {
      EXPECT_EQ(error.line, bad.line) << error.what();
      EXPECT_NE(error.reason.find(bad.reason), std::string::npos) << error.what();
    }
  }
}

TEST(ReplayFileTest, RefusesATurnAfterTheBoardFilledUp) {
  const std::string text =
      "ripen replay 1\nseed 0\nscore 0\nboard 12121 21212 12121 21212 1212E\nmoves 2\n"
      "place 4 3 10 00\nplace 0 0 10 00\nend\n";
  // The first turn is refused already: the board has no room left.
  EXPECT_THROW(ReplayFile::read(text), ReplayFileError);
  const std::string full =
      "ripen replay 1\nseed 0\nscore 0\nboard 12121 21212 12121 21212 12120\nmoves 2\n"
      "place 4 4 30 00\nplace 0 0 10 00\nend\n";
  try {
    ReplayFile::read(full);
    ADD_FAILURE() << "accepted";
  } catch (const ReplayFileError& error) {
    EXPECT_EQ(error.line, 7u);
    EXPECT_NE(error.reason.find("the board filled up"), std::string::npos);
  }
}

TEST(ReplayPlaybackTest, ARefusedTurnChangesNothing) {
  auto replay = std::make_shared<GameReplay>(ReplayFile::read(kGoodFile));
  replay->moves[1].cells[0] = 5;
  ReplayPlayback playback(replay);
  playback.step();
  const std::string before = playback.board().asString();
  EXPECT_THROW(playback.step(), ReplayError);
  EXPECT_EQ(playback.board().asString(), before);
  EXPECT_EQ(playback.played(), 1u);
}

class ReplayRecordTest : public ModelFixture {};

TEST_F(ReplayRecordTest, KeepsTheLastTwentyNewestFirstAndTheBest) {
  ReplayRecord record;
  const std::vector<std::int32_t> scores = {5, 90, 12, 90, 3, 7, 1, 2, 8, 9, 4, 6, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  for (std::size_t i = 0; i < scores.size(); ++i) {
    record.add(std::make_shared<GameReplay>(replayWithScore(scores[i], static_cast<std::uint32_t>(i))));
  }
  ASSERT_EQ(record.last.size(), ReplayRecord::KEPT);
  EXPECT_EQ(record.last.front()->seed, scores.size() - 1);
  EXPECT_EQ(record.last.back()->seed, scores.size() - ReplayRecord::KEPT);
  // The best stays when it has left the last twenty; an equal score does not replace it.
  ASSERT_TRUE(record.best);
  EXPECT_EQ(record.best->score, 90);
  EXPECT_EQ(record.best->seed, 1u);
}

TEST_F(ReplayRecordTest, PicksByName) {
  ReplayRecord record;
  for (std::uint32_t i = 0; i < 3; ++i) record.add(std::make_shared<GameReplay>(replayWithScore(static_cast<std::int32_t>(10 - i), i)));
  struct Pick {
    const char* which;
    std::int64_t seed;  // -1: refused
  };
  for (const Pick& pick : std::vector<Pick>{{"best", 0}, {"last", 2}, {"1", 2}, {"3", 0}, {"4", -1}, {"0", -1}, {"-1", -1}, {"x", -1}, {"2x", -1}}) {
    SCOPED_TRACE(pick.which);
    std::string error;
    const auto found = record.pick(pick.which, error);
    if (pick.seed < 0) {
      EXPECT_FALSE(found);
      EXPECT_FALSE(error.empty());
    } else {
      ASSERT_TRUE(found);
      EXPECT_EQ(found->seed, static_cast<std::uint32_t>(pick.seed));
    }
  }
  std::string error;
  EXPECT_FALSE(ReplayRecord{}.pick("best", error));
  EXPECT_EQ(error, "no finished game is kept yet");
}

TEST_F(ReplayRecordTest, KeepsAFinishedGameInTheStore) {
  finishTutorial();
  model.InitModel(description({"00000", "00000", "00000", "00000", "11000"}));
  const auto start = std::make_shared<Quillmoor::Ripened::GameBoard>(*model.board);
  model.StartGame();
  model.nextBoard = boardOf({"10", "00"});
  ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(2, 4));
  model.upgradePiece(2, 4);
  ASSERT_EQ(model.stats->moves.size(), 2u);
  const GameReplay replay = GameReplay::of(99, *start, *model.stats);
  EXPECT_EQ(replay.moves[1].kind, GameReplay::Move::Kind::Wand);
  EXPECT_EQ(replay.moves[1].cells[0], 3);
  ASSERT_TRUE(ReplayRecord::keep(replay));
  const ReplayRecord stored = ReplayRecord::load();
  ASSERT_EQ(stored.last.size(), 1u);
  EXPECT_EQ(*stored.last.front(), replay);
  EXPECT_EQ(*stored.best, replay);
}

TEST_F(ReplayRecordTest, AGameThatDoesNotReplayIsNotKept) {
  GameReplay tutorialGame;
  tutorialGame.moves.push_back({GameReplay::Move::Kind::Wand, 2, 2, {2, 0, 0, 0}});
  engine::Debug::Capture log;
  EXPECT_FALSE(ReplayRecord::keep(tutorialGame));
  EXPECT_TRUE(log.contains("the game is not kept as a replay"));
  EXPECT_FALSE(Quillmoor::Ripened::SecurePlayerPrefs::HasKey(ReplayRecord::KEY));
}

TEST_F(ReplayRecordTest, ADamagedRecordReadsAsEmptyAndIsKeptAside) {
  Quillmoor::Ripened::SecurePlayerPrefs::SetString(ReplayRecord::KEY, "not a record",
                                                   platform::BuildSettings::statePassword());
  engine::PlayerPrefs::Save();
  engine::Debug::Capture log;
  EXPECT_TRUE(ReplayRecord::load().last.empty());
  EXPECT_TRUE(log.contains("cannot be read"));
  ReplayRecord fresh;
  fresh.add(std::make_shared<GameReplay>(replayWithScore(1)));
  ASSERT_TRUE(fresh.store());
  const auto kept = store->keptAside();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReplayRecord::load().last.size(), 1u);
}

}  // namespace
}  // namespace ripen::test
