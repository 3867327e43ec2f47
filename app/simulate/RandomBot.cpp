#include "app/simulate/RandomBot.h"

namespace ripen::app {

bool RandomBot::playMove(Quillmoor::Ripened::GameModel& model) {
  const std::vector<Placement> placements = validPlacements(model);
  if (placements.empty()) return false;
  std::uniform_int_distribution<std::size_t> pick(0, placements.size() - 1);
  play(model, placements[pick(random_)]);
  return true;
}

}  // namespace ripen::app
