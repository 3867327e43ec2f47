#include "engine/media/AudioRing.h"

#include <algorithm>
#include "engine/compat/Bit.h"

namespace engine {

AudioRing::AudioRing(std::uint32_t capacityFrames)
    : capacity_(std::bit_ceil(std::max<std::uint32_t>(capacityFrames, 1))),
      samples_(static_cast<std::size_t>(capacity_) * kChannels, 0.0f) {}

std::uint32_t AudioRing::queued() const {
  return header_[kWritten].load(std::memory_order_relaxed) - header_[kRead].load(std::memory_order_acquire);
}

std::uint32_t AudioRing::write(const Fill& fill) {
  const std::uint32_t written = header_[kWritten].load(std::memory_order_relaxed);
  const std::uint32_t frames = freeFrames();
  const std::uint32_t start = written & (capacity_ - 1);
  const std::uint32_t first = std::min(frames, capacity_ - start);
  if (first > 0) fill(samples_.data() + static_cast<std::size_t>(start) * kChannels, static_cast<int>(first));
  if (frames > first) fill(samples_.data(), static_cast<int>(frames - first));
  header_[kWritten].store(written + frames, std::memory_order_release);
  return frames;
}

}  // namespace engine
