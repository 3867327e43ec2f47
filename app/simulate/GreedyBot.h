#pragma once

#include <cstdint>
#include <random>

#include "app/simulate/Bot.h"

namespace ripen::app {

// Takes the placement with the best score for this turn alone, trying each one on a scratch
// model whose events go nowhere; ties are broken at random.
class GreedyBot : public Bot {
 public:
  explicit GreedyBot(std::uint32_t seed);
  std::string name() const override { return "greedy"; }
  bool playMove(Quillmoor::Ripened::GameModel& model) override;

  // The score the placement would add, without touching `model`.
  std::int32_t scoreOf(const Quillmoor::Ripened::GameModel& model, const Placement& placement);

 private:
  std::mt19937 random_;
  Quillmoor::Ripened::GameModel scratch_;
};

}  // namespace ripen::app
