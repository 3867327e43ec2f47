#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace ripen::app {

// Gives each finger of a touch device a small pointer number for as long as it is down: the
// lowest free one from `first` to `last`. The mouse keeps a number of its own below `first`.
class PointerSlots {
 public:
  PointerSlots(int first, int last) : first_(first), last_(last) {}

  // The finger's number, taking a free one when it is new; empty when all are taken.
  std::optional<int> take(std::int64_t finger);
  // The number of a finger that is down; empty for an unknown finger.
  std::optional<int> find(std::int64_t finger) const;
  // Frees the finger's number and returns it; empty for an unknown finger.
  std::optional<int> release(std::int64_t finger);

 private:
  bool taken(int pointer) const;

  int first_;
  int last_;
  std::map<std::int64_t, int> fingers_;
};

}  // namespace ripen::app
