#include "engine/input/Keyboard.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace engine {

Keyboard& Keyboard::of(World& world) {
  Keyboard& keyboard = world.runState<Keyboard>();
  keyboard.world_ = &world;
  return keyboard;
}

void Keyboard::press(std::string_view key) {
  const std::int64_t now = Time::of(*world_).frameCount();
  // Presses older than the frame in progress have had their frame.
  std::erase_if(presses_, [now](const Press& p) { return p.frame < now - 1; });
  presses_.push_back({std::string(key), now});
}

bool Keyboard::GetKeyDown(std::string_view key) const {
  const std::int64_t seenIn = seenInFrame();
  return std::any_of(presses_.begin(), presses_.end(),
                     [&](const Press& p) { return p.key == key && p.frame == seenIn && !p.taken; });
}

bool Keyboard::take(std::string_view key) {
  const std::int64_t seenIn = seenInFrame();
  bool found = false;
  for (Press& p : presses_) {
    if (p.key != key || p.frame != seenIn || p.taken) continue;
    p.taken = true;
    found = true;
  }
  return found;
}

bool Keyboard::anyKeyDown() const {
  const std::int64_t seenIn = seenInFrame();
  return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.frame == seenIn; });
}

std::int64_t Keyboard::seenInFrame() const { return Time::of(*world_).frameCount() - 1; }

}  // namespace engine
