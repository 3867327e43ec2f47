/*
 * Checks how GameModel finds groups of equal tiles around a cell and turns them into merges,
 * cascades and explosions. Boards are written as text rows, where the row index is y, the
 * character index is x and E is a tile of value 7. Most tests go through place, which puts a piece
 * on the board and resolves it with the four-argument CalculateMerge, then compare the returned
 * merges, the final board and the recorded events. The two-argument CalculateMerge just returns
 * the group of a cell and leaves the board as it is.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "model/GameModel.h"
#include "tests/model/BoardText.h"
#include "tests/model/EventRecorder.h"

namespace {

using Quillmoor::Ripened::Direction;
using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameMerge;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::MergePtr;
using Quillmoor::Ripened::PiecePtr;
using ripen::test::boardOf;
using ripen::test::EventRecorder;
using ripen::test::pieceOf;
using ripen::test::rowsOf;
using Rows = std::vector<std::string>;

class MergeResolutionTest : public ::testing::Test {
 protected:
  // Puts `piece` with its cell [0, 0] on (x, y) of `rows` and resolves the merges.
  std::vector<MergePtr> place(const Rows& rows, const Quillmoor::Ripened::BoardPtr& piece, int x, int y) {
    model.board = boardOf(rows);
    // The piece is also set as the held one because the resolution reads it to learn which cells
    // were just filled; Merge alone puts the tiles on the board.
    model.nextBoard = piece;
    EXPECT_TRUE(model.board->Merge(*piece, x, y));
    // Cleared after the placement so that the recorded events and board snapshots come from the
    // resolution alone.
    recorder.clear();
    return model.CalculateMerge(x, y, piece->size(), piece->size());
  }

  std::vector<std::string> summary(const std::vector<MergePtr>& merges) {
    std::vector<std::string> text;
    for (const auto& m : merges) text.push_back(std::to_string(m->value) + "x" + std::to_string(m->count));
    return text;
  }

  // Declaration order matters: the scope refers to the world and the recorder to the model, so
  // each must be built after, and destroyed before, what it refers to.
  engine::World world;
  engine::World::Scope scope{world};
  GameModel model{1};
  EventRecorder recorder{&model};
};

TEST_F(MergeResolutionTest, ThreeConnectedEqualTilesBecomeOneOfTheNextValueOnThePlacedCell) {
  struct Case {
    const char* name;
    Rows before;
    int x, y;
    Rows after;
    std::vector<std::string> merges;
  };
  // A group needs three tiles linked by sides. In "five", the placed 1 at (2, 2) joins two tiles
  // above and two to the left, and all five leave a single 2 on the placed cell: a larger group
  // gives no higher value.
  const std::vector<Case> cases = {
      {"pair of two", {"00000", "00000", "00100", "00000", "00000"}, 2, 1, {"00000", "00100", "00100", "00000", "00000"}, {}},
      {"line", {"00000", "00000", "00011", "00000", "00000"}, 2, 2, {"00000", "00000", "00200", "00000", "00000"}, {"1x3"}},
      {"L", {"00000", "00100", "00010", "00000", "00000"}, 2, 2, {"00000", "00000", "00200", "00000", "00000"}, {"1x3"}},
      {"diagonals stay", {"00000", "01010", "00000", "01010", "00000"}, 2, 2, {"00000", "01010", "00100", "01010", "00000"}, {}},
      {"five", {"00100", "00100", "11000", "00000", "00000"}, 2, 2, {"00000", "00000", "00200", "00000", "00000"}, {"1x5"}},
      {"other values untouched", {"00000", "00200", "00030", "00100", "00000"}, 2, 2, {"00000", "00200", "00130", "00100", "00000"}, {}},
  };
  for (const Case& c : cases) {
    const auto merges = place(c.before, pieceOf(1), c.x, c.y);
    EXPECT_EQ(rowsOf(*model.board), c.after) << c.name;
    EXPECT_EQ(summary(merges), c.merges) << c.name;
  }
}

// The start is not added when the search begins but when a neighbour finds it again. From (1, 1)
// the search goes below to (1, 2), whose upward look adds (1, 1), and then right to (2, 1). A lone
// tile has no neighbour to find it, so its group is empty, while a pair is returned as two tiles:
// the minimum of three is applied by the resolution, not here.
TEST_F(MergeResolutionTest, FloodFillIsDepthFirstBelowAboveRightLeftAndMeetsTheStartOnTheWayBack) {
  model.board = boardOf({"00000", "01100", "01000", "00000", "00000"});
  // Reads model.board at the time of the call, so it follows the boards assigned further down.
  const auto tileAt = [&](int x, int y) { return model.board->pieces(x, y); };
  EXPECT_EQ(model.CalculateMerge(1, 1), (std::vector<PiecePtr>{tileAt(1, 2), tileAt(1, 1), tileAt(2, 1)}));
  EXPECT_EQ(model.CalculateMerge(2, 1), (std::vector<PiecePtr>{tileAt(1, 1), tileAt(1, 2), tileAt(2, 1)}));

  model.board = boardOf({"00000", "01100", "00000", "00000", "00000"});
  EXPECT_EQ(model.CalculateMerge(1, 1), (std::vector<PiecePtr>{tileAt(2, 1), tileAt(1, 1)}));
  EXPECT_TRUE(model.CalculateMerge(0, 0).empty()) << "empty cell";
  model.board = boardOf({"00000", "01200", "00000", "00000", "00000"});
  EXPECT_TRUE(model.CalculateMerge(1, 1).empty()) << "no equal neighbour";
}

TEST_F(MergeResolutionTest, TheLowerTileOfAPairResolvesFirstAndDrawsTheHigherIntoItsCascade) {
  // The placed 2 would complete its own group of three 2s, but the 1 goes first: its new 2
  // joins the placed 2 and both other 2s in one group of four.
  const auto piece = pieceOf(2, 1);
  // Taken before placing, since the merge removes the tile from the board. Comparing the pointer
  // later proves that this very tile, not just another 2, went into the second merge.
  const PiecePtr placedTwo = piece->pieces(0, 0);
  const auto merges = place({"00000", "00000", "20000", "02100", "00100"}, piece, 1, 2);
  EXPECT_EQ(summary(merges), (std::vector<std::string>{"1x3", "2x4"}));
  EXPECT_EQ(rowsOf(*model.board), (Rows{"00000", "00000", "00300", "00000", "00000"}));
  const auto& details = merges[1]->mergePieceDetails;
  EXPECT_TRUE(std::any_of(details.begin(), details.end(), [&](const auto& d) { return d.piece == placedTwo; }));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onBeforeMerge(1x3)", "onAfterMerge(1x3)", "onBeforeMerge(2x4)",
                                                       "onAfterMerge(2x4)"}))
      << "a cascade never counts as a combo streak";
}

TEST_F(MergeResolutionTest, BothTilesOfAPairMergingSendOneComboStreakAfterTheSecondMerge) {
  // The board's top row becomes 11333. The 1s at (0, 0), (1, 0) and (0, 1) leave a 2 on (1, 0),
  // then the three 3s leave a 4 on (2, 0). The new tiles differ, so no cascade follows.
  const auto merges = place({"10033", "10000", "00000", "00000", "00000"}, pieceOf(1, 3), 1, 0);
  EXPECT_EQ(summary(merges), (std::vector<std::string>{"1x3", "3x3"}));
  EXPECT_EQ(rowsOf(*model.board), (Rows{"02400", "00000", "00000", "00000", "00000"}));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onBeforeMerge(1x3)", "onAfterMerge(1x3)", "onBeforeMerge(3x3)",
                                                       "onAfterMerge(3x3)", "onComboStreak(2)"}));
}

TEST_F(MergeResolutionTest, ACascadeClimbsOnTheSameCellUntilItExplodesAsAnEGroup) {
  // The three 6s in column 2 become an E on (2, 2), which completes EEE in row 2. That group
  // explodes over the 3 by 3 square around (2, 2): the 4 at (3, 1) lies inside, the 5 at (4, 2)
  // outside.
  const auto merges = place({"00000", "00040", "EE005", "00600", "00600"}, pieceOf(6), 2, 2);
  EXPECT_EQ(summary(merges), (std::vector<std::string>{"6x3", "7x3"}));
  EXPECT_EQ(rowsOf(*model.board), (Rows{"00000", "00000", "00005", "00000", "00000"}));
  EXPECT_EQ(recorder.events.back(), "onAfterMerge(7x3)");
  ASSERT_EQ(recorder.bombLists.size(), 1u);
  EXPECT_EQ(recorder.bombLists[0].size(), 1u) << "only the 4 is cleared: the E group went first";
}

TEST_F(MergeResolutionTest, AnEGroupAtACornerClearsTheInBoardPartOfItsSquare) {
  // Around (0, 0) just x and y from 0 to 1 are on the board, so the 3 and the 5 are cleared. The 6
  // at (1, 2) is beyond the square, and the E at (4, 0) is not connected to the group. An E group
  // leaves no new tile behind.
  const auto merges = place({"0304E", "E5000", "E6000", "00000", "00000"}, pieceOf(7), 0, 0);
  EXPECT_EQ(summary(merges), (std::vector<std::string>{"7x3"}));
  EXPECT_EQ(rowsOf(*model.board), (Rows{"0004E", "00000", "06000", "00000", "00000"}));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onBeforeMerge(7x3)", "onBeforeBomb(0,0,[3,5])",
                                                       "onAfterBomb(0,0,[3,5])", "onAfterMerge(7x3)"}));
  // Before the merge the board is unchanged; before the bomb only the group is gone.
  EXPECT_EQ(recorder.boards[0], "E304E\r\nE5000\r\nE6000\r\n00000\r\n00000\r\n");
  EXPECT_EQ(recorder.boards[1], "0304E\r\n05000\r\n06000\r\n00000\r\n00000\r\n");
}

// The comparable part of a merge piece detail, without the piece pointer, so that whole lists can
// be checked with one EXPECT_EQ. Speeds are compared exactly.
struct Detail {
  int x, y;
  Direction dir;
  int distance;
  float speed;
  bool operator==(const Detail&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when an expectation fails, so it must stay in
// the namespace of Detail.
void PrintTo(const Detail& d, std::ostream* os) {
  *os << "(" << d.x << "," << d.y << " dir " << static_cast<int>(d.dir) << " dist " << d.distance << " speed " << d.speed << ")";
}

TEST_F(MergeResolutionTest, MovementDetailsGiveEachTileItsFirstStepDistanceAndSpeed) {
  struct Case {
    const char* name;
    Rows rows;
    std::vector<Detail> details;  // in group order, merge cell (2, 2)
  };
  // Distance is the x offset plus the y offset from the merge cell: (3, 4) is 1 + 2 = 3 away. In
  // these cases speed equals distance, except that it is 1.5 when no tile is more than one cell
  // away. The order is that of the flood fill, which is why the merge cell itself is seldom first
  // or last.
  const std::vector<Case> cases = {
      {"line to the right",
       {"00000", "00000", "00111", "00000", "00000"},
       {{3, 2, Direction::East, 1, 1.0f}, {4, 2, Direction::East, 2, 2.0f}, {2, 2, Direction::None, 0, 0.0f}}},
      {"above and right",
       {"00000", "00100", "00110", "00000", "00000"},
       {{2, 1, Direction::South, 1, 1.5f}, {2, 2, Direction::None, 0, 0.0f}, {3, 2, Direction::East, 1, 1.5f}}},
      {"left and below",
       {"00000", "00000", "01100", "00100", "00000"},
       {{2, 3, Direction::North, 1, 1.5f}, {2, 2, Direction::None, 0, 0.0f}, {1, 2, Direction::West, 1, 1.5f}}},
      {"far tile with one group neighbour heads for it",
       {"00000", "00000", "00100", "00100", "00110"},
       {{2, 3, Direction::North, 1, 1.0f}, {2, 4, Direction::North, 2, 2.0f}, {3, 4, Direction::East, 3, 3.0f},
        {2, 2, Direction::None, 0, 0.0f}}},
      {"square: two group neighbours keep the merge cell as aim",
       {"00000", "00000", "00110", "00110", "00000"},
       {{2, 3, Direction::North, 1, 1.0f}, {2, 2, Direction::None, 0, 0.0f}, {3, 2, Direction::East, 1, 1.0f},
        {3, 3, Direction::East, 2, 2.0f}}},
  };
  for (const Case& c : cases) {
    model.board = boardOf(c.rows);
    // Built straight from the group without resolving it, so the tiles are still on the board for
    // the pointer check below.
    const GameMerge merge(1, 2, 2, *model.board, model.CalculateMerge(2, 2));
    std::vector<Detail> details;
    for (const auto& d : merge.mergePieceDetails) {
      EXPECT_EQ(d.piece, model.board->pieces(d.x, d.y)) << c.name;
      details.push_back({d.x, d.y, d.dir, d.distance, d.speed});
    }
    EXPECT_EQ(details, c.details) << c.name;
    EXPECT_EQ(merge.count, static_cast<int>(c.details.size())) << c.name;
  }
}

TEST_F(MergeResolutionTest, SingleCellResolutionIgnoresTheHeldPiece) {
  model.board = boardOf({"00000", "00000", "02200", "00200", "00000"});
  model.nextBoard = pieceOf(5, 5);
  // With a size of 0 by 0 just the cell (2, 2) is resolved; the two held 5s must not influence
  // which cell or value is merged.
  const auto merges = model.CalculateMerge(2, 2, 0, 0);
  EXPECT_EQ(summary(merges), (std::vector<std::string>{"2x3"}));
  EXPECT_EQ(model.board->pieces(2, 2)->value, 3);
}

}  // namespace
