#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Interleaved stereo float frames that one thread writes and another reads, each at its own
// pace, kept where a reader outside C++ reaches them: the web page's audio worklet reads the
// header and the samples straight from the program's memory with Atomics. The header is a row
// of 32-bit counters that wrap; the writer owns `kWritten`, the reader every other word. The
// writer moves `kWritten` past a frame only once it is written, the reader moves `kRead` past
// it only once it is read, so neither ever sees the other's half-done frames.
class AudioRing {
 public:
  // The header's words in order: frames written, frames read, and the reader's counts of the
  // frames it played, of those that were not silent, and of the times it found too few.
  enum Word : std::uint32_t { kWritten, kRead, kPlayed, kAudible, kUnderruns, kWords };
  static constexpr int kChannels = 2;
  using Fill = std::function<void(float* interleavedStereo, int frames)>;

  // The capacity is rounded up to a power of two, so that the wrapping counters index it.
  explicit AudioRing(std::uint32_t capacityFrames);
  AudioRing(const AudioRing&) = delete;
  AudioRing& operator=(const AudioRing&) = delete;

  std::uint32_t capacity() const { return capacity_; }
  // Written and not yet read.
  std::uint32_t queued() const;
  std::uint32_t freeFrames() const { return capacity_ - queued(); }

  // Writer: fills all of the free space with what `fill` makes (one call, or two where the
  // space wraps past the end of the buffer), then publishes it. Returns the frames written.
  std::uint32_t write(const Fill& fill);

  std::atomic<std::uint32_t>& word(Word which) { return header_[which]; }
  const std::atomic<std::uint32_t>* header() const { return header_.data(); }
  const float* samples() const { return samples_.data(); }

 private:
  static_assert(sizeof(std::atomic<std::uint32_t>) == 4 && std::atomic<std::uint32_t>::is_always_lock_free,
                "the reader sees the header as plain 32-bit words");

  std::uint32_t capacity_;
  std::array<std::atomic<std::uint32_t>, kWords> header_{};
  std::vector<float> samples_;
};

}  // namespace engine
