/*
 * Turns game records into NRBF objects and back, and checks that values, null members and the
 * sharing of tiles survive. twoTurns plays two turns to get realistic statistics, throughStream
 * sends an object through writer and reader, and fromNrbf rebuilds the record or returns null.
 * Some tests change the object graph between toNrbf and fromNrbf to show which shapes are refused.
 * Impossible progress and step values in a GameState are repaired instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "foundation/NrbfArray.h"
#include "foundation/NrbfReader.h"
#include "foundation/NrbfWriter.h"
#include "model/GameModel.h"
#include "model/SilentEventSender.h"
#include "tests/model/BoardText.h"

namespace {

using Quillmoor::Ripened::asObject;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GameMove;
using Quillmoor::Ripened::GameState;
using Quillmoor::Ripened::GameStats;
using Quillmoor::Ripened::GameTutorial;
using Quillmoor::Ripened::NrbfObjectPtr;
using Quillmoor::Ripened::NrbfReader;
using Quillmoor::Ripened::NrbfWriter;
using ripen::test::boardOf;
using ripen::test::pieceOf;

// Through the byte stream and back, as the store does it.
NrbfObjectPtr throughStream(const NrbfObjectPtr& object) {
  std::string error;
  const auto read = NrbfReader::read(NrbfWriter::write(object), Quillmoor::Ripened::NrbfRegistry::global(), &error);
  // EXPECT rather than ASSERT, because a fatal check cannot be used in a function that returns a
  // value. The caller gets null on failure and has to test for it.
  EXPECT_TRUE(read.has_value()) << error;
  return read ? asObject(*read) : nullptr;
}

// Two turns on a scratch model: the second merges the tiles placed by the first.
GameStats twoTurns() {
  GameModel model(3);
  model.setEventSender(Quillmoor::Ripened::SilentEventSender::shared());
  model.board = boardOf({"00000", "00000", "00000", "00000", "00000"});
  GameStats stats;
  const auto turn = [&](const Quillmoor::Ripened::BoardPtr& piece, int x, int y) {
    model.nextBoard = piece;
    // The piece has to lie on the board before CalculateMerge looks for groups there. The move
    // keeps the same piece, so its tiles are the very objects that turn up in later merges.
    model.board->Merge(*piece, x, y);
    stats.addMove(std::make_shared<GameMove>(piece, x, y, model.CalculateMerge(x, y, 2, 2)));
  };
  // Leaves a 1 on (0, 0) and a 2 on (1, 0). The 2 that the next turn makes on (0, 1) is only
  // diagonal to it, so that turn has a single merge.
  turn(pieceOf(1, 2), 0, 0);
  turn(pieceOf(1, 1), 0, 1);  // 1s at (0,0), (0,1) and (1,1): merge on (0,1)
  return stats;
}

TEST(RecordCodecTest, StatsComeBackWithEveryMemberAndTheirTilesStillShared) {
  GameStats stats = twoTurns();
  // Set by hand, since the two turns do not touch these members and a lost one would go unnoticed
  // at its starting value.
  stats.usedJokerPiece = 4;
  stats.watchedAdForDoubleCoins = true;
  ASSERT_EQ(stats.moves[1]->merges.size(), 1u);

  const auto back = GameStats::fromNrbf(throughStream(stats.toNrbf()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->mergeCounts, stats.mergeCounts);
  EXPECT_EQ(back->score, stats.score);
  EXPECT_EQ(back->maxCombo, stats.maxCombo);
  EXPECT_EQ(back->comboCount, stats.comboCount);
  EXPECT_EQ(back->usedJokerPiece, 4);
  EXPECT_TRUE(back->watchedAdForDoubleCoins);
  ASSERT_EQ(back->moves.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back->moves[i]->placedBoard->asString(), stats.moves[i]->placedBoard->asString());
    EXPECT_EQ(back->moves[i]->placedOnX, stats.moves[i]->placedOnX);
    EXPECT_EQ(back->moves[i]->placedOnY, stats.moves[i]->placedOnY);
  }
  const auto& merge = *back->moves[1]->merges[0];
  const auto& original = *stats.moves[1]->merges[0];
  EXPECT_EQ(merge.value, original.value);
  EXPECT_EQ(merge.count, original.count);
  ASSERT_EQ(merge.mergePieceDetails.size(), original.mergePieceDetails.size());
  for (std::size_t i = 0; i < merge.mergePieceDetails.size(); ++i) {
    const auto& d = merge.mergePieceDetails[i];
    const auto& o = original.mergePieceDetails[i];
    EXPECT_EQ(std::tie(d.x, d.y, d.dir, d.distance, d.speed), std::tie(o.x, o.y, o.dir, o.distance, o.speed));
    EXPECT_EQ(d.piece->value, o.piece->value);
  }
  // The 1 placed by the first turn is the same object in that move's board and in the merge.
  const auto& firstPlacedOne = back->moves[0]->placedBoard->pieces(0, 0);
  const auto& secondPlacedOne = back->moves[1]->placedBoard->pieces(0, 0);
  int found = 0;
  // A comparison adds 0 or 1. Each of the two tiles must be the very object in one detail, which
  // gives 2; equal copies would give 0.
  for (const auto& d : merge.mergePieceDetails) found += (d.piece == firstPlacedOne) + (d.piece == secondPlacedOne);
  EXPECT_EQ(found, 2);
}

TEST(RecordCodecTest, StateComesBackWithItsTutorialOrWithout) {
  GameState state;
  // 0.15 has no exact binary form, so the equality check below shows that the float comes back
  // without rounding.
  state.levelProgress = 0.15f;
  state.level = 7;
  state.highScore = 1234;
  state.tutorial->hasFinished = true;
  state.tutorial->tutorialStep = 3;
  auto back = GameState::fromNrbf(throughStream(state.toNrbf()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->levelProgress, 0.15f);
  EXPECT_EQ(back->level, 7);
  EXPECT_EQ(back->highScore, 1234);
  ASSERT_TRUE(back->tutorial);
  EXPECT_TRUE(back->tutorial->hasFinished);
  EXPECT_EQ(back->tutorial->tutorialStep, 3);

  state.tutorial = nullptr;
  back = GameState::fromNrbf(throughStream(state.toNrbf()));
  ASSERT_TRUE(back);
  // fromNrbf leaves a missing tutorial missing; making a new one is up to the caller.
  EXPECT_FALSE(back->tutorial);
}

TEST(RecordCodecTest, StateWithAValueTheGameNeverWritesIsRepairedAndKeepsTheRest) {
  const float nan = std::nanf("");
  const float infinity = std::numeric_limits<float>::infinity();
  // Progress from 0 up to but not including 1 is kept and becomes 0 otherwise. A negative step
  // becomes 0, or 3 if the tutorial is finished, while a step past 3 stays. NaN needs its own row
  // because it compares false with everything: a test for below 0 or at least 1 would let it
  // through.
  const struct {
    const char* name;
    float levelProgress;
    bool hasFinished;
    std::int32_t tutorialStep;
    float repairedProgress;
    std::int32_t repairedStep;
    bool logged;
  } cases[] = {
      {"no progress", 0.0f, false, 0, 0.0f, 0, false},
      {"almost a level", 0.9999f, true, 3, 0.9999f, 3, false},
      {"a step past the tutorial's end", 0.5f, true, 5, 0.5f, 5, false},
      {"a whole level", 1.0f, true, 3, 0.0f, 3, true},
      {"far beyond a level", 7.5f, true, 3, 0.0f, 3, true},
      {"negative progress", -0.25f, true, 3, 0.0f, 3, true},
      {"not a number", nan, true, 3, 0.0f, 3, true},
      {"infinite progress", infinity, true, 3, 0.0f, 3, true},
      {"minus infinity", -infinity, true, 3, 0.0f, 3, true},
      {"a negative step during the tutorial", 0.5f, false, -1, 0.5f, 0, true},
      {"a negative step after the tutorial", 0.5f, true, -7, 0.5f, 3, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    GameState state;
    state.levelProgress = test.levelProgress;
    state.level = 6;
    state.highScore = 9876;
    state.tutorial->hasFinished = test.hasFinished;
    state.tutorial->tutorialStep = test.tutorialStep;
    // A new capture for each case, so a line logged for an earlier repair is not counted here.
    engine::Debug::Capture log;
    const auto back = GameState::fromNrbf(throughStream(state.toNrbf()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->levelProgress, test.repairedProgress);
    EXPECT_EQ(back->tutorial->tutorialStep, test.repairedStep);
    EXPECT_EQ(back->tutorial->hasFinished, test.hasFinished);
    EXPECT_EQ(back->level, 6);
    EXPECT_EQ(back->highScore, 9876);
    EXPECT_EQ(log.contains("GameState: the stored"), test.logged);
  }
}

TEST(RecordCodecTest, ARecordOfAnotherKindOrOfTheWrongShapeReadsAsNone) {
  EXPECT_FALSE(GameState::fromNrbf(GameTutorial().toNrbf()));
  EXPECT_FALSE(GameStats::fromNrbf(GameState().toNrbf()));
  EXPECT_FALSE(GameState::fromNrbf(nullptr));

  GameStats stats = twoTurns();
  NrbfObjectPtr object = stats.toNrbf();
  object->set("mergeCounts", std::vector<std::int32_t>{1, 2, 3});
  EXPECT_FALSE(GameStats::fromNrbf(object)) << "merge counts need seven entries";

  // A new object graph for each change, so that the record is refused for this reason alone.
  object = stats.toNrbf();
  const auto moves = object->getArray("moves");
  moves->items()[0]->getObject("placedBoard")->set("size", 3);
  EXPECT_FALSE(GameStats::fromNrbf(object)) << "a board whose grid does not match its size";

  object = stats.toNrbf();
  object->getArray("moves")->items()[1] = GameState().toNrbf();
  EXPECT_FALSE(GameStats::fromNrbf(object)) << "a list entry of another class";
}

// A stored graph may hold one record many times over: lists of references to one move, whose
// merges are references to one merge, whose details are references to one detail. Read naively
// that is fanOut^3 records from a stream of about 3 x fanOut entries.
NrbfObjectPtr statsListingOneRecordManyTimes(std::size_t fanOut) {
  using Quillmoor::Ripened::NrbfArray;
  GameStats stats = twoTurns();
  NrbfObjectPtr object = stats.toNrbf();
  const auto moves = object->getArray("moves");
  // The second move is taken because it is the one with a merge. move, merge and detail are copies
  // of the pointers: assign replaces the elements they came from and must not be given a reference
  // into the same list.
  const NrbfObjectPtr move = moves->items()[1];
  const auto merges = move->getArray("merges");
  const NrbfObjectPtr merge = merges->items()[0];
  const auto details = merge->getArray("mergePieceDetails");
  const NrbfObjectPtr detail = details->items()[0];
  details->items().assign(fanOut, detail);
  merges->items().assign(fanOut, merge);
  moves->items().assign(fanOut, move);
  return object;
}

TEST(RecordCodecTest, AStreamListingOneRecordManyTimesIsUnreadableInsteadOfExploding) {
  // A fan-out of 2000 means 2000 x 2000 x 2000 = 8,000,000,000 details from about 6,000 list
  // entries, while 20 means 8,000. The reading budget has to refuse the first and allow the
  // second.
  const NrbfObjectPtr hostile = throughStream(statsListingOneRecordManyTimes(2000));
  ASSERT_TRUE(hostile) << "the stream itself is well formed and small";
  EXPECT_FALSE(GameStats::fromNrbf(hostile));

  const auto modest = GameStats::fromNrbf(throughStream(statsListingOneRecordManyTimes(20)));
  ASSERT_TRUE(modest) << "a record within the reading budget still reads";
  ASSERT_EQ(modest->moves.size(), 20u);
  EXPECT_EQ(modest->moves[19]->merges.size(), 20u);
  EXPECT_EQ(modest->moves[19]->merges[19]->mergePieceDetails.size(), 20u);
}

TEST(RecordCodecTest, MergesKeepTheirUnusedTileListNull) {
  const GameStats stats = twoTurns();
  Quillmoor::Ripened::PiecesToNrbf pieces;
  const auto merge = stats.moves[1]->merges[0]->toNrbf(pieces);
  // The unused member is written as null rather than left out, and mergePieceDetails keeps its
  // place as the fourth member, index 3.
  EXPECT_TRUE(Quillmoor::Ripened::isNull(merge->get("pieces")));
  EXPECT_EQ(merge->recordClass().members[3].name, "mergePieceDetails");
}

}  // namespace
