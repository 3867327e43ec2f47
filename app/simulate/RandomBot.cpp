/*
 * Draws one index into the list of valid placements; the empty list is answered first, as it has
 * no last index.
 */
#include "app/simulate/RandomBot.h"

namespace ripen::app {

std::optional<Bot::Placement> RandomBot::choose(const Quillmoor::Ripened::GameModel& model) {
  const std::vector<Placement> placements = validPlacements(model);
  if (placements.empty()) return std::nullopt;
  std::uniform_int_distribution<std::size_t> pick(0, placements.size() - 1);
  return placements[pick(random_)];
}

}  // namespace ripen::app
