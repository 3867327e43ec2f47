/*
 * Maps finger ids to pointer numbers from take until release; a finger that found no free number
 * stays unknown to find and release.
 */
#include "app/sdl/PointerSlots.h"

#include <algorithm>

namespace ripen::app {

bool PointerSlots::taken(int pointer) const {
  return std::any_of(fingers_.begin(), fingers_.end(), [pointer](const auto& f) { return f.second == pointer; });
}

std::optional<int> PointerSlots::take(std::int64_t finger) {
  // A repeated take keeps the finger's number instead of using up a second.
  if (auto known = find(finger)) return known;
  for (int pointer = first_; pointer <= last_; ++pointer) {
    // With 1 and 3 in use, a new finger gets 2.
    if (!taken(pointer)) return fingers_[finger] = pointer;
  }
  return std::nullopt;
}

std::optional<int> PointerSlots::find(std::int64_t finger) const {
  const auto found = fingers_.find(finger);
  if (found == fingers_.end()) return std::nullopt;
  return found->second;
}

std::optional<int> PointerSlots::release(std::int64_t finger) {
  const auto found = fingers_.find(finger);
  if (found == fingers_.end()) return std::nullopt;
  const int pointer = found->second;
  fingers_.erase(found);
  return pointer;
}

}  // namespace ripen::app
