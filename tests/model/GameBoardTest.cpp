#include "model/GameBoard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Quillmoor::Ripened::BoardPtr;
using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GamePiece;
using Quillmoor::Ripened::PiecePtr;
using Position = GameBoard::Position;

PiecePtr tile(int value) { return std::make_shared<GamePiece>(value); }

// Every neighbour of a cell on a board whose tiles carry the value 10 * x + y.
GameBoard numberedBoard() {
  // The value tells the cell's own coordinates: 43 is x 4, y 3. A wrong visiting order therefore
  // shows up directly in the numbers.
  GameBoard board(5);
  for (int x = 0; x < 5; ++x) {
    for (int y = 0; y < 5; ++y) board.setPiece(x, y, tile(10 * x + y));
  }
  return board;
}

// The neighbours' values in visiting order, -99 for an empty cell.
std::vector<int> neighbourValues(const GameBoard& board, int x, int y) {
  std::vector<int> values;
  // The numbered values run from 0 to 44, so -99 cannot be mistaken for a tile.
  board.forEachNeighbour(x, y, [&](int, int, const PiecePtr& p) { values.push_back(p ? p->value : -99); });
  return values;
}

TEST(GameBoardTest, NeighboursComeBelowAboveRightLeftAndStayInsideTheGrid) {
  const GameBoard board = numberedBoard();
  struct Case {
    int x, y;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {0, 0, {1, 10}},            // corner: below, right
      {4, 4, {43, 34}},           // corner: above, left
      {2, 0, {21, 30, 10}},       // top edge: below, right, left
      {2, 2, {23, 21, 32, 12}},   // inner cell: below, above, right, left
  };
  for (const Case& c : cases) EXPECT_EQ(neighbourValues(board, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(GameBoardTest, NeighboursIncludeEmptyCellsButNoDiagonals) {
  GameBoard board(5);
  board.setPiece(2, 3, tile(4));
  board.setPiece(3, 2, tile(4));
  board.setPiece(1, 2, tile(5));
  board.setPiece(3, 3, tile(4));  // diagonal to (2, 2)
  board.setPiece(1, 1, tile(4));  // diagonal to (2, 2)
  // Below (2, 3) is a 4, above (2, 1) is empty, right (3, 2) is a 4 and left (1, 2) is a 5. The
  // empty cell still takes its place in the order.
  EXPECT_EQ(neighbourValues(board, 2, 2), (std::vector<int>{4, -99, 4, 5}));
}

TEST(GameBoardTest, AddressingACellOutsideTheGridThrows) {
  GameBoard board(5);
  EXPECT_THROW((void)board.pieces(5, 0), std::out_of_range);
  EXPECT_THROW((void)board.pieces(0, -1), std::out_of_range);
  EXPECT_THROW(board.setPiece(-1, 2, tile(1)), std::out_of_range);
  // No neighbour of (5, 5) lies on the grid either, so the walk has to check its starting cell;
  // otherwise it would just give an empty list.
  EXPECT_THROW(neighbourValues(board, 5, 5), std::out_of_range);
  EXPECT_FALSE(board.isInBounds0based(5, 0));
}

TEST(GameBoardTest, APieceBoardMayHangOverTheEdgeWhileItsTilesLandInside) {
  GameBoard playing(5);
  GameBoard single(2);
  single.setPiece(0, 0, tile(1));
  // The tile at [0, 0] lands on (4, 4). The other three cells of the piece board hang outside, but
  // they are empty and do not count.
  EXPECT_TRUE(playing.IsValidMerge(single, 4, 4));
  single.rotateBoard();  // the tile now sits at [1, 0]
  // With the tile at [1, 0] the target is (5, 4), which is outside. Moving the origin to x 3
  // brings it back to (4, 4), an origin of -1 puts it on (0, 0), and -2 on (-1, 0).
  EXPECT_FALSE(playing.IsValidMerge(single, 4, 4));
  EXPECT_TRUE(playing.IsValidMerge(single, 3, 4));
  EXPECT_TRUE(playing.IsValidMerge(single, -1, 0));
  EXPECT_FALSE(playing.IsValidMerge(single, -2, 0));
}

TEST(GameBoardTest, MergePutsTheVeryTilesOnTheBoardOrChangesNothing) {
  GameBoard playing(5);
  const PiecePtr blocker = tile(3);
  playing.setPiece(1, 0, blocker);
  const BoardPtr pair = GameBoard::getInitialPieceBoard();
  const std::string before = playing.asString();

  // The 1 has a free cell at (0, 0), so a merge that wrote tile by tile before checking them all
  // would leave it behind; the text comparison would show that.
  EXPECT_FALSE(playing.Merge(*pair, 0, 0));  // the 2 would land on the 3
  EXPECT_EQ(playing.asString(), before);
  EXPECT_EQ(pair->GetBoardPiecesCount(), 2);

  ASSERT_TRUE(playing.Merge(*pair, 2, 3));
  EXPECT_EQ(playing.getPiecePosition(pair->pieces(0, 0)), (Position{2, 3}));
  EXPECT_EQ(playing.getPiecePosition(pair->pieces(1, 0)), (Position{3, 3}));
  EXPECT_EQ(pair->pieces(0, 0)->value, 1) << "the piece board keeps its references";
  EXPECT_FALSE(playing.getPiecePosition(tile(1)).has_value()) << "an equal value is not the same tile";
}

TEST(GameBoardTest, RotationTurnsClockwiseAndCyclesInFour) {
  GameBoard single(2);
  const PiecePtr only = tile(1);
  single.setPiece(0, 0, only);
  // On a board of width 2 a turn takes (x, y) to (1 - y, x), so [0, 0] goes to [1, 0] and is back
  // after four turns.
  const Position singleCycle[] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  for (const Position& expected : singleCycle) {
    single.rotateBoard();
    EXPECT_EQ(single.getPiecePosition(only), expected);
  }

  const BoardPtr pair = GameBoard::getInitialPieceBoard();
  const PiecePtr first = pair->pieces(0, 0);
  const PiecePtr second = pair->pieces(1, 0);
  const std::pair<Position, Position> pairCycle[] = {
      {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}, {{0, 1}, {0, 0}}, {{0, 0}, {1, 0}}};
  for (const auto& [firstAt, secondAt] : pairCycle) {
    pair->rotateBoard();
    EXPECT_EQ(pair->getPiecePosition(first), firstAt);
    EXPECT_EQ(pair->getPiecePosition(second), secondAt);
  }
}

TEST(GameBoardTest, RotationOfLargerBoardsFollowsTheQuarterTurnFormula) {
  for (int n : {1, 3, 4, 5}) {
    GameBoard board(n);
    for (int x = 0; x < n; ++x) {
      for (int y = 0; y < n; ++y) board.setPiece(x, y, tile(10 * x + y));
    }
    // The copy shares its tiles with the board, so the comparison below is between pointers: a
    // turn has to move the tiles, not make new ones.
    const GameBoard before = board;
    board.rotateBoard();
    for (int x = 0; x < n; ++x) {
      // For n = 3 the cell (2, 0) must now hold the tile that was at (0, 0), since 3 - 1 - 2 is 0.
      for (int y = 0; y < n; ++y) EXPECT_EQ(board.pieces(x, y), before.pieces(y, n - 1 - x)) << n << ": " << x << "," << y;
    }
    for (int i = 0; i < 3; ++i) board.rotateBoard();
    EXPECT_EQ(board.asString(), before.asString()) << n;
  }
}

TEST(GameBoardTest, CellBeforeNamesWhereEachCellsContentWasBeforeTheTurns) {
  for (int n : {1, 2, 3, 5}) {
    GameBoard board(n);
    for (int x = 0; x < n; ++x) {
      for (int y = 0; y < n; ++y) board.setPiece(x, y, tile(10 * x + y));
    }
    const GameBoard before = board;
    for (int turns = 0; turns <= 5; ++turns) {
      for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
          const Position from = GameBoard::cellBefore(n, {x, y}, turns);
          EXPECT_EQ(board.pieces(x, y), before.pieces(from.x, from.y)) << n << " turned " << turns << ": " << x << "," << y;
        }
      }
      board.rotateBoard();
    }
  }
}

TEST(GameBoardTest, TextFormWritesRowsFromTheTopWithCrLf) {
  GameBoard board(5);
  EXPECT_EQ(board.asString(), "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n");
  board.setPiece(0, 1, tile(7));
  board.setPiece(3, 1, tile(2));
  board.setPiece(4, 4, tile(-1));
  // The line is y and the position in it is x. A 7 is written as E, and -1 takes two characters,
  // so that last row is six characters long.
  EXPECT_EQ(board.asString(), "00000\r\nE0020\r\n00000\r\n00000\r\n0000-1\r\n");
}

TEST(GameBoardTest, CountsAndDistinctValuesScanColumnByColumn) {
  GameBoard board(5);
  EXPECT_TRUE(board.GetBoardDistinctValues().empty());
  board.setPiece(3, 0, tile(1));
  board.setPiece(0, 4, tile(2));
  board.setPiece(4, 4, tile(2));
  // Column 0 comes first and yields the 2 at (0, 4), column 3 then yields the 1, and the second 2
  // in column 4 adds nothing.
  EXPECT_EQ(board.GetBoardDistinctValues(), (std::vector<int>{2, 1}));
  EXPECT_EQ(board.GetBoardPiecesCount(), 3);
  EXPECT_FALSE(board.isBoardFull());
  // The tile on (0, 0) has the value 0 here, so fullness depends on a tile being present, not on
  // its value.
  EXPECT_TRUE(numberedBoard().isBoardFull());
}

TEST(GameBoardTest, PiecePositionFindsTheFirstCellInScanOrder) {
  GameBoard board(3);
  const PiecePtr shared = tile(4);
  board.setPiece(2, 0, shared);
  board.setPiece(0, 2, shared);
  EXPECT_EQ(board.getPiecePosition(shared), (Position{0, 2}));
  // Seven cells of this board are empty, yet a null piece matches none of them.
  EXPECT_FALSE(board.getPiecePosition(nullptr).has_value());
}

}  // namespace
