#pragma once

#include <cstdint>
#include <random>

namespace Quillmoor::Ripened {

// Uniform floats in [0, 1], both ends possible, from a std::mt19937 seeded once: one seed
// reproduces a whole game. A draw takes the top 24 bits of one 32-bit output, k in
// [0, 2^24 - 1], and returns k / (2^24 - 1) in single precision, so 0 and 1 are both reached
// and every step is equally likely. Tests derive from it to script the numbers.
class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed);
  virtual ~RandomSource() = default;

  // A seed from std::random_device, for play.
  static std::uint32_t freshSeed();

  virtual float next();

 private:
  std::mt19937 engine_;
};

}  // namespace Quillmoor::Ripened
