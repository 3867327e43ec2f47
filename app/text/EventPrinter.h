#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/HandlerTable.h"
#include "model/GameBoard.h"
#include "model/GameMerge.h"
#include "model/GameModel.h"
#include "model/GameModelStatus.h"
#include "model/GameMove.h"

namespace ripen::app {

// One line of text per bus event, with every argument written out:
//
//   event onBeforeMerge merge(value=1 count=3 tiles=[(2,2) dir=None dist=0 speed=0; ...])
//   event onBeforeBomb 2, 0, tiles[3@(1,0), 4@(1,1)]
//
// Cells are the model's (column, row), counted from 0. A tile list names each tile's cell when
// the tile lies on the model's board, or lay there when the printer last saw it (the tiles of
// onAfterBomb are already gone from the board).
class EventPrinter {
 public:
  // The model whose board locates the tiles of tile lists; may be null.
  explicit EventPrinter(const Quillmoor::Ripened::GameModel* model = nullptr) : model_(model) {}

  std::string line(const std::string& eventName, const engine::Arguments& args);
  // Any argument type the bus carries; an unknown type shows its type name in angle brackets.
  std::string argument(const std::any& value);
  std::string tiles(const std::vector<Quillmoor::Ripened::PiecePtr>& pieces);

  // "board(00100/00000)": the rows of the board's text form separated by "/".
  static std::string board(const Quillmoor::Ripened::GameBoard& board);
  static std::string merge(const Quillmoor::Ripened::GameMerge& merge);
  static std::string move(const Quillmoor::Ripened::GameMove& move);
  static std::string detail(const Quillmoor::Ripened::GameMergePieceDetail& detail);
  static std::string status(Quillmoor::Ripened::GameModelStatus status);
  static std::string number(float value);

 private:
  using Located = std::pair<Quillmoor::Ripened::PiecePtr, Quillmoor::Ripened::GameBoard::Position>;

  std::string tile(const Quillmoor::Ripened::PiecePtr& piece, std::vector<Located>& located) const;

  const Quillmoor::Ripened::GameModel* model_;
  std::vector<Located> lastLocated_;
};

}  // namespace ripen::app
