/*
 * Draws floats from a seeded engine.
 */
#include "model/RandomSource.h"

namespace Quillmoor::Ripened {

namespace {
constexpr std::uint32_t TOP_24_BITS_MAX = (1u << 24) - 1;
}  // namespace

RandomSource::RandomSource(std::uint32_t seed) : engine_(seed) {}

std::uint32_t RandomSource::freshSeed() { return std::random_device{}(); }

float RandomSource::next() {
  const std::uint32_t k = static_cast<std::uint32_t>(engine_()) >> 8;
  // A float holds integers up to 2^24 exactly, so the largest k divides to exactly 1.
  return static_cast<float>(k) / static_cast<float>(TOP_24_BITS_MAX);
}

}  // namespace Quillmoor::Ripened
