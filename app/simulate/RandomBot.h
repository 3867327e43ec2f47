#pragma once

#include <cstdint>
#include <random>

#include "app/simulate/Bot.h"

namespace ripen::app {

// Places each piece in a placement drawn uniformly from all that fit.
class RandomBot : public Bot {
 public:
  explicit RandomBot(std::uint32_t seed) : random_(seed) {}
  std::string name() const override { return "random"; }
  std::optional<Placement> choose(const Quillmoor::Ripened::GameModel& model) override;

 private:
  std::mt19937 random_;
};

}  // namespace ripen::app
