/*
 * Checks the text that EventPrinter makes of game events. Arguments arrive as std::any, and
 * argument() picks the format by the type stored inside; line() joins the event's name and its
 * arguments. With a model attached, the printer also names the cell of a tile, which it finds
 * through the tile object and not through its value.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "achievements/DAchievement.h"
#include "app/text/EventPrinter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "engine/core/World.h"
#include "model/GameModel.h"

namespace {

using Quillmoor::Ripened::BoardPtr;
using Quillmoor::Ripened::Direction;
using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameMerge;
using Quillmoor::Ripened::GameMergePieceDetail;
using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::GameModelStatus;
using Quillmoor::Ripened::GameMove;
using Quillmoor::Ripened::GamePiece;
using Quillmoor::Ripened::MergePtr;
using Quillmoor::Ripened::PiecePtr;
using ripen::app::EventPrinter;

PiecePtr tile(int value) { return std::make_shared<GamePiece>(value); }

// Lays two tiles side by side in the top row of a 2 by 2 board, so pair(1, 7) prints as
// board(1E/00), with E standing for 7.
BoardPtr pair(int first, int second) {
  auto board = std::make_shared<GameBoard>(2);
  board->setPiece(0, 0, tile(first));
  board->setPiece(1, 0, tile(second));
  return board;
}

// A type the printer has no format for, used to reach its fallback.
struct Unlisted {};

TEST(TextEventPrinter, WritesEveryArgumentTypeOfTheCatalogue) {
  engine::World world;
  engine::GameObject& holder = world.CreateObject("NextPiece");
  GameModel model(1);
  model.status = GameModelStatus::FINISHED;

  auto blocked = std::make_shared<GameBoard>(2);
  // The blocker sits in the second column of the second row and prints as -1, which makes that row
  // 0-1.
  blocked->setPiece(1, 1, tile(GamePiece::BLOCKER));
  // Each detail lists the tile, its x and y, the direction, the distance and the speed, in the
  // order of the expected text.
  auto merge = std::make_shared<GameMerge>(
      6, 2, std::vector<GameMergePieceDetail>{{tile(6), 1, 2, Direction::None, 0, 0.0f},
                                              {tile(6), 1, 3, Direction::North, 1, 1.5f}});
  const std::string mergeText = "merge(value=6 count=2 tiles=[(1,2) dir=None dist=0 speed=0; (1,3) dir=North dist=1 speed=1.5])";

  struct Case {
    std::any argument;
    std::string text;
  };
  // std::any keeps the exact type it is given, so the way an entry is written matters: "x" without
  // std::string would be stored as a const char pointer. An empty BoardPtr still has a type and
  // prints board(null), while an empty std::any prints null.
  const std::vector<Case> cases = {
      {3, "3"},
      {true, "true"},
      {false, "false"},
      {engine::Vector2{2, 3}, "(2, 3)"},
      {engine::Vector3{0.5f, -1, 0}, "(0.5, -1, 0)"},
      {std::vector<int>{1, 7}, "[1, 7]"},
      {pair(1, 7), "board(1E/00)"},
      {blocked, "board(00/0-1)"},
      {BoardPtr{}, "board(null)"},
      {MergePtr(merge), mergeText},
      {std::make_shared<GameMove>(pair(6, 2), 4, -1, std::vector<MergePtr>{merge}),
       "move(at=(4,-1) piece=board(62/00) merges=[" + mergeText + "])"},
      {&model, "model(status=FINISHED)"},
      {&holder, "object(\"NextPiece\")"},
      {std::vector<PiecePtr>{tile(4), tile(7)}, "tiles[4, E]"},
      {std::make_shared<Quillmoor::Ripened::DAchievement>("Dots lvl 1", "Ripen 20 dots"), "achievement(\"Dots lvl 1\")"},
      {std::string("x"), "\"x\""},
      {std::any{}, "null"},
  };
  EventPrinter printer;
  for (const Case& c : cases) EXPECT_EQ(printer.argument(c.argument), c.text);
  EXPECT_EQ(printer.argument(Unlisted{}).front(), '<') << "an unknown type shows its name";
}

TEST(TextEventPrinter, OneLinePerEventWithItsArgumentsInOrder) {
  EventPrinter printer;
  EXPECT_EQ(printer.line("onNextPieceChanged", {}), "event onNextPieceChanged");
  EXPECT_EQ(printer.line("onCoinsChange", {250, -40}), "event onCoinsChange 250, -40");
}

TEST(TextEventPrinter, TilesOnTheModelsBoardAreNamedByCell) {
  GameModel model(1);
  model.board = std::make_shared<GameBoard>(5);
  const PiecePtr placed = tile(3);
  model.board->setPiece(4, 2, placed);
  EventPrinter printer(&model);
  const std::vector<PiecePtr> tiles{placed, tile(5)};
  // The second tile was never on the board, so it is printed without a cell.
  EXPECT_EQ(printer.tiles(tiles), "tiles[3@(4,2), 5]");
  model.board->setPiece(4, 2, nullptr);
  EXPECT_EQ(printer.tiles(tiles), "tiles[3@(4,2), 5]") << "a cleared tile keeps the cell it was last seen on";
  // A new tile of the same value gets no cell: the remembered cell belongs to the object placed
  // earlier.
  EXPECT_EQ(printer.tiles({tile(3)}), "tiles[3]");
}

}  // namespace
