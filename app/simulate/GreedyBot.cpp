/*
 * Previews every valid placement and returns one with the highest points, leaving the game itself
 * unplayed.
 */
#include "app/simulate/GreedyBot.h"

namespace ripen::app {

using Quillmoor::Ripened::GameModel;

std::optional<Bot::Placement> GreedyBot::choose(const GameModel& model) {
  const std::vector<Placement> placements = validPlacements(model);
  if (placements.empty()) return std::nullopt;
  const Placement* best = nullptr;
  std::int32_t bestScore = -1;
  // Placements sharing the best score so far. The second one replaces the choice with chance 1/2,
  // the third with 1/3, which evens out over the list.
  int ties = 0;
  for (const Placement& placement : placements) {
    const std::int32_t score = model.previewPlacement(placement.x, placement.y, placement.rotations).points;
    if (score > bestScore) {
      best = &placement;
      bestScore = score;
      ties = 1;
    } else if (score == bestScore && std::uniform_int_distribution<int>(0, ties++)(random_) == 0) {
      best = &placement;  // each of the tied placements is kept with equal chance
    }
  }
  return *best;
}

}  // namespace ripen::app
