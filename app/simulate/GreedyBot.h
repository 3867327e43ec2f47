#pragma once

#include <cstdint>
#include <random>

#include "app/simulate/Bot.h"

namespace ripen::app {

// Takes the placement with the best score for this turn alone, as the model previews it;
// ties are broken at random.
class GreedyBot : public Bot {
 public:
  explicit GreedyBot(std::uint32_t seed) : random_(seed) {}
  std::string name() const override { return "greedy"; }
  std::optional<Placement> choose(const Quillmoor::Ripened::GameModel& model) override;

 private:
  std::mt19937 random_;
};

}  // namespace ripen::app
