#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/GameModel.h"

namespace ripen::app {

// A player for development runs: makes one placement per call on a started game.
class Bot {
 public:
  // The held piece turned `rotations` quarter turns, with its cell [0, 0] on (x, y).
  struct Placement {
    int rotations;
    std::int32_t x;
    std::int32_t y;
  };

  virtual ~Bot() = default;
  virtual std::string name() const = 0;
  // The placement the bot takes for the held piece, without making it; none when the piece
  // fits nowhere (which a well-formed game never allows).
  virtual std::optional<Placement> choose(const Quillmoor::Ripened::GameModel& model) = 0;
  // Chooses and places; false when the held piece fits nowhere.
  bool playMove(Quillmoor::Ripened::GameModel& model);

  // Every placement that fits the board, each layout once; the piece is turned only where the
  // model lets the player turn it (so a single tile never is).
  static std::vector<Placement> validPlacements(const Quillmoor::Ripened::GameModel& model);
  // Turns the held piece and places it through the model, as a player would.
  static void play(Quillmoor::Ripened::GameModel& model, const Placement& placement);
};

}  // namespace ripen::app
