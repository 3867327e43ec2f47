#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "model/PieceRotation.h"
#include "tests/model/ModelFixture.h"

namespace {

using Quillmoor::Ripened::GamePiece;
using Quillmoor::Ripened::MergePtr;
using Quillmoor::Ripened::PieceRotation;
using Quillmoor::Ripened::PlacementPreview;
using Quillmoor::Ripened::RandomSource;
using Quillmoor::Ripened::ValueBoard;
using ripen::test::pieceOf;

// Counts the numbers drawn from it.
class CountingRandom : public RandomSource {
 public:
  using RandomSource::RandomSource;
  // The drawn number is passed on unchanged, so a counted game is dealt like one with a plain
  // RandomSource of that seed.
  float next() override {
    ++draws;
    return RandomSource::next();
  }
  int draws = 0;
};

class PlacementPreviewTest : public ripen::test::ModelFixture {
 protected:
  // Moves enter by number only, the boards by their text. A preview that added a move, turned the
  // held piece or raised the high score would show up as a different string.
  std::string snapshot() const {
    return model.board->asString() + "|" + model.nextBoard->asString() + "|" + std::to_string(model.stats->score) + "|" +
           std::to_string(model.stats->moves.size()) + "|" + std::to_string(model.state->highScore);
  }
};

TEST_F(PlacementPreviewTest, ThePreviewAgreesWithTheRealPlacementAndTouchesNothing) {
  // How often the turns played reached the rules worth comparing.
  int cascades = 0;
  int explosions = 0;
  int combos = 0;
  for (std::uint32_t seed = 0; seed < 60; ++seed) {
    auto random = std::make_shared<CountingRandom>(seed);
    model.setRandomSource(random);
    std::mt19937 choose(seed);
    // Half of the games start with high tiles on the board, so that E tiles are dealt.
    startOn(seed % 2 ? Rows{"00000", "00000", "00000", "00000", "00000"} : Rows{"EE0EE", "00000", "06060", "00000", "EE0EE"});
    while (model.status == Status::STARTED) {
      const std::vector<Placement> options = placements();
      ASSERT_FALSE(options.empty());
      const std::string before = snapshot();
      const int drawsBefore = random->draws;
      std::vector<PlacementPreview> previews;
      for (const Placement& p : options) previews.push_back(model.previewPlacement(p.x, p.y, p.rotations));
      ASSERT_EQ(snapshot(), before) << "a preview changed the model";
      ASSERT_EQ(random->draws, drawsBefore) << "a preview drew a number";
      ASSERT_TRUE(recorder.events.empty()) << recorder.events.front();

      // Every other turn takes the best preview, which makes combos and cascades more frequent.
      std::size_t pick = std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(choose);
      if (choose() % 2) {
        for (std::size_t i = 0; i < previews.size(); ++i) {
          if (previews[i].points > previews[pick].points) pick = i;
        }
      }
      const Placement& p = options[pick];
      const PlacementPreview& preview = previews[pick];
      const int scoreBefore = model.stats->score;
      for (int i = 0; i < p.rotations; ++i) model.RotatePiece();
      std::set<const GamePiece*> tilesBefore;
      for (const auto* board : {model.board.get(), model.nextBoard.get()}) {
        for (int x = 0; x < board->size(); ++x)
          for (int y = 0; y < board->size(); ++y)
            if (board->pieces(x, y)) tilesBefore.insert(board->pieces(x, y).get());
      }
      ASSERT_TRUE(preview.fits);
      ASSERT_TRUE(model.PlayerPlacedPieceBoardOn(p.x, p.y));
      const auto& merges = model.stats->moves.back()->merges;
      ASSERT_EQ(preview.merges, static_cast<int>(merges.size())) << model.board->asString();
      ASSERT_EQ(preview.points, model.stats->score - scoreBefore);
      ASSERT_TRUE(preview.board == ValueBoard(*model.board)) << model.board->asString();

      for (const MergePtr& merge : merges) {
        cascades += std::any_of(merge->mergePieceDetails.begin(), merge->mergePieceDetails.end(),
                                [&](const auto& d) { return !tilesBefore.count(d.piece.get()); });
      }
      explosions += static_cast<int>(std::count_if(merges.begin(), merges.end(), [](const MergePtr& m) { return m->value == GamePiece::E; }));
      combos += static_cast<int>(std::count_if(recorder.events.begin(), recorder.events.end(),
                                               [](const std::string& e) { return e.rfind("onComboStreak", 0) == 0; }));
      recorder.clear();
    }
  }
  EXPECT_GT(cascades, 20) << cascades;
  EXPECT_GT(explosions, 5) << explosions;
  EXPECT_GT(combos, 2) << combos;
}

TEST_F(PlacementPreviewTest, APlacementThatDoesNotFitPreviewsAsNotFitting) {
  startOn({"10000", "00000", "00000", "00000", "00000"}, pieceOf(1, 2));
  for (const auto& [x, y, turns] : {std::tuple{0, 0, 0}, std::tuple{4, 2, 0}, std::tuple{4, 4, 1}, std::tuple{-1, 0, 0}}) {
    const PlacementPreview preview = model.previewPlacement(x, y, turns);
    EXPECT_FALSE(preview.fits) << x << "," << y << " turned " << turns;
    EXPECT_EQ(preview.merges, 0);
    EXPECT_EQ(preview.points, 0);
    EXPECT_TRUE(preview.board == ValueBoard(*model.board)) << "the board as it is";
  }
  EXPECT_TRUE(model.previewPlacement(-1, 1, 1).fits) << "turned once, the pair's empty column may hang off the board";
}

TEST_F(PlacementPreviewTest, ATurnedPieceIsPreviewedAsItWouldLie) {
  // Upright, the 1 lands on (2, 2) between the two 1s and the 3 below it, beside the two 3s.
  startOn({"00000", "00000", "01010", "33000", "00000"}, pieceOf(1, 3));
  const PlacementPreview flat = model.previewPlacement(2, 1);
  ASSERT_TRUE(flat.fits);
  EXPECT_EQ(flat.merges, 0) << "lying flat above the row of 1s, nothing merges";
  const PlacementPreview upright = model.previewPlacement(1, 2, 1);
  EXPECT_EQ(upright.merges, 2);
  EXPECT_EQ(upright.points, (3 + 9) * 2);
  EXPECT_EQ(upright.board.valueAt(2, 2), 2) << "the three 1s ripened on the cell the 1 landed on";
  EXPECT_EQ(upright.board.valueAt(2, 3), 4) << "and the three 3s on the 3's";
  EXPECT_FALSE(upright.board.occupied(0, 3));
  EXPECT_EQ(model.nextBoard->asString(), pieceOf(1, 3)->asString()) << "the held piece is not turned";
}

TEST_F(PlacementPreviewTest, RotationIsRefusedForASingleTileAndTheTutorialsFixedPair) {
  struct Case {
    const char* what;
    bool tutorialDone;
    int step;
    int tiles;
    PieceRotation expected;
  };
  // A lone tile is refused as SingleTile even during the tutorial, and TutorialStep needs both an
  // unfinished tutorial and step 1. The last row shows that hasFinished outweighs the step.
  const Case cases[] = {
      {"a pair in a normal game", true, 3, 2, PieceRotation::Allowed},
      {"a single tile", true, 3, 1, PieceRotation::SingleTile},
      {"the tutorial's first piece", false, 0, 1, PieceRotation::SingleTile},
      {"the tutorial's pair for the flat gap", false, 1, 2, PieceRotation::TutorialStep},
      {"the tutorial's pair for the upright gap", false, 2, 2, PieceRotation::Allowed},
      {"progress marked done at step 1", true, 1, 2, PieceRotation::Allowed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // InitModel comes first: it sets up the state and tutorial that the next lines write to.
    model.InitModel();
    model.state->tutorial->hasFinished = c.tutorialDone;
    model.state->tutorial->tutorialStep = c.step;
    model.nextBoard = c.tiles == 2 ? pieceOf(2, 1) : pieceOf(1);
    EXPECT_EQ(model.pieceRotation(), c.expected);
  }
}

}  // namespace
