/*
 * Sets the game model beside the objects that draw it, so that a difference between the two can be
 * read from text. board() builds each row from modelCell() and viewCell(), next() and stats()
 * print the upcoming piece and the counters, and settled() tells whether the views have come to
 * rest. Each starts from gameOf(), and objects awaiting destruction are left out of the printed
 * views.
 */
#include "app/headless/PlayDump.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/text/EventPrinter.h"
#include "engine/core/World.h"
#include "engine/render/ShapeRenderer.h"
#include "scene/CtrlGame.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::CtrlGame;
using Quillmoor::Ripened::GameModel;

// A non-null result guarantees a model with a board, so callers use both unchecked; stats, state
// and the next board need their own test.
const CtrlGame* gameOf(engine::World& world) {
  const CtrlGame* game = world.FindObjectOfType<CtrlGame>();
  return game && game->model && game->model->board ? game : nullptr;
}

// The symbol a view draws, as the model writes the value.
char symbolOf(const engine::GameObject& view) {
  // The shape is looked for on the child named "icon"; a view without it gives '?', not '0', as a
  // tile is there.
  const engine::GameObject* icon = view.findChild("icon");
  const auto* shape = icon ? icon->GetComponent<engine::ShapeRenderer>() : nullptr;
  if (!shape) return '?';
  using K = engine::ShapeRenderer::Kind;
  switch (shape->kind()) {
    case K::Dot: return '1';
    case K::Line: return '2';
    case K::Triangle: return '3';
    case K::Rectangle: return '4';
    case K::Pentagon: return '5';
    case K::Hexagon: return '6';
    case K::LetterE: return 'E';
  }
  return '?';
}

char modelCell(const Quillmoor::Ripened::GameBoard& board, std::int32_t x, std::int32_t y) {
  const auto& tile = board.pieces(x, y);
  if (!tile) return '0';
  // BLOCKER and E are tested before the digits so that they get their own signs. Other values from
  // 1 to 9 print as one digit and anything else as '?', which keeps a cell one character wide.
  if (tile->value == Quillmoor::Ripened::GamePiece::BLOCKER) return '#';
  if (tile->value == Quillmoor::Ripened::GamePiece::E) return 'E';
  return tile->value >= 1 && tile->value <= 9 ? static_cast<char>('0' + tile->value) : '?';
}

// Views are matched to cells by name alone and counted to expose duplicates; the position is
// checked only for a single match.
char viewCell(const CtrlGame& game, std::int32_t x, std::int32_t y) {
  const std::string name = CtrlGame::viewName(x, y);
  const engine::GameObject* found = nullptr;
  int count = 0;
  for (const auto& child : game.board->children()) {
    if (child->name() != name || child->destroyPending()) continue;
    found = child.get();
    ++count;
  }
  if (count == 0) return '0';
  if (count > 1) return '*';
  const engine::Vector3 at = found->transform().position();
  // Rows run downwards in the model and upwards in the world: the view of cell (1, 2) belongs at
  // (1, -2), so at.y + y must be about 0. The tolerance absorbs float rounding.
  if (std::abs(at.x - static_cast<float>(x)) > 1e-3f || std::abs(at.y + static_cast<float>(y)) > 1e-3f) return '?';
  return symbolOf(*found);
}

std::string statusName(Quillmoor::Ripened::GameModelStatus status) {
  using S = Quillmoor::Ripened::GameModelStatus;
  switch (status) {
    case S::CREATED: return "CREATED";
    case S::INIT: return "INIT";
    case S::STARTED: return "STARTED";
    case S::FINISHED: return "FINISHED";
    case S::STOPPED: return "STOPPED";
  }
  return "?";
}

std::string fixed2(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

}  // namespace

std::string PlayDump::board(engine::World& world) {
  const CtrlGame* game = gameOf(world);
  // game->board holds the tile views and is not the model's board tested in gameOf().
  if (!game || !game->board) return {};
  const Quillmoor::Ripened::GameBoard& cells = *game->model->board;
  std::string out = "model  views\n";
  for (std::int32_t y = 0; y < cells.size(); ++y) {
    for (std::int32_t x = 0; x < cells.size(); ++x) out += modelCell(cells, x, y);
    out += "  ";
    for (std::int32_t x = 0; x < cells.size(); ++x) out += viewCell(*game, x, y);
    out += "\n";
  }
  return out;
}

std::string PlayDump::next(engine::World& world) {
  const CtrlGame* game = gameOf(world);
  if (!game) return {};
  std::string out = "piece " + (game->model->nextBoard ? EventPrinter::board(*game->model->nextBoard) : "none") + "\n";
  out += "pieceAngle " + std::to_string(game->pieceAngle) + "\n";
  std::string views;
  if (game->nextPiece) {
    for (const auto& child : game->nextPiece->children()) {
      if (child->destroyPending()) continue;
      // Relative to the holder, unlike the world position compared in viewCell().
      const engine::Vector3 at = child->transform().localPosition;
      views += (views.empty() ? "" : ", ") + child->name() + "=" + symbolOf(*child) + " at (" + fixed2(at.x) + ", " +
               fixed2(at.y) + ")";
    }
  }
  return out + "views " + (views.empty() ? "none" : views) + "\n";
}

std::string PlayDump::stats(engine::World& world) {
  const CtrlGame* game = gameOf(world);
  if (!game || !game->model->stats || !game->model->state) return {};
  const GameModel& model = *game->model;
  return "status " + statusName(model.status) + "\nscore " + std::to_string(model.stats->score) + ", moves " +
         std::to_string(model.stats->moves.size()) + ", merged tiles " + std::to_string(model.stats->getTotalPiecesMerged()) +
         "\nhighscore " + std::to_string(model.state->highScore) + ", level " + std::to_string(model.state->level) + "\n";
}

bool PlayDump::settled(engine::World& world) {
  const CtrlGame* game = gameOf(world);
  if (!game || !game->playbackIdle()) return false;
  for (const auto& child : game->board->children()) {
    // A view still waiting to be destroyed means the board is not at rest, though viewCell()
    // already ignores it.
    if (child->destroyPending()) return false;
  }
  return true;
}

}  // namespace ripen::app
