#pragma once

#include <cstdint>

namespace Quillmoor::Ripened {

// The points of one turn, added up merge by merge: each merge is worth value x (2 x count - 3),
// and the sum counts once for every merge of the turn.
class TurnScore {
 public:
  void add(std::int32_t value, std::int32_t count) {
    sum_ += value * (2 * count - 3);
    ++merges_;
  }
  std::int32_t points() const { return merges_ * sum_; }
  std::int32_t merges() const { return merges_; }

 private:
  std::int32_t sum_ = 0;
  std::int32_t merges_ = 0;
};

}  // namespace Quillmoor::Ripened
