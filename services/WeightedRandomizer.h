#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Quillmoor::Ripened {

// One weighted draw over a caller's table of key to weight: a key comes out with probability
// weight / total. The randomizer refers to the table (it neither copies nor changes it) and is
// made for a single draw. When every weight is 0 the draw yields the key with the largest
// weight after sorting (the last one). An empty table, or one whose weights add up to less
// than 0, has nothing to draw from: the draw throws std::invalid_argument. Main thread only.
template <class T>
class WeightedRandomizer {
 public:
  using Table = std::map<T, int>;
  using Entry = std::pair<T, int>;

  static WeightedRandomizer From(const Table& table) { return WeightedRandomizer(table); }

  // The table's entries in ascending order of weight.
  static std::vector<Entry> Sort(const Table& table) {
    std::vector<Entry> sorted(table.begin(), table.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.second < b.second; });
    return sorted;
  }

  // The sum of the weights (without overflow).
  std::int64_t total() const {
    std::int64_t sum = 0;
    for (const auto& [key, weight] : weights_) sum += weight;
    return sum;
  }

  // Restarts the draws of this key type from `seed` (scripted runs repeat their draws).
  static void seed(std::uint64_t seed) { generator().seed(seed); }

  T TakeOne() const {
    const std::int64_t sum = checkedTotal();
    if (sum == 0) return Pick(0);
    std::uniform_int_distribution<std::int64_t> range(0, sum - 1);
    return Pick(range(generator()));
  }

  // The key that the draw `r` (0 <= r < total) selects: the sorted entries are walked from
  // the lightest, each taking the draws below its weight.
  T Pick(std::int64_t r) const {
    const std::vector<Entry> sorted = Sort(weights_);
    if (sorted.empty()) throw std::invalid_argument("WeightedRandomizer: the weight table is empty");
    for (const auto& [key, weight] : sorted) {
      if (r < weight) return key;
      r -= weight;
    }
    return sorted.back().first;
  }

 private:
  explicit WeightedRandomizer(const Table& weights) : weights_(weights) {}

  std::int64_t checkedTotal() const {
    if (weights_.empty()) throw std::invalid_argument("WeightedRandomizer: the weight table is empty");
    const std::int64_t sum = total();
    if (sum < 0) throw std::invalid_argument("WeightedRandomizer: the weights add up to less than 0");
    return sum;
  }

  // One generator per key type for the whole process, seeded from the clock.
  static std::mt19937_64& generator() {
    static std::mt19937_64 random(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
  }

  const Table& weights_;
};

}  // namespace Quillmoor::Ripened
