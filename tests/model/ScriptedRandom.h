#pragma once

#include <deque>
#include <stdexcept>

#include "model/RandomSource.h"

namespace ripen::test {

// Hands out the given numbers in order; running dry is a test failure.
class ScriptedRandom : public Quillmoor::Ripened::RandomSource {
 public:
  ScriptedRandom(std::initializer_list<float> numbers) : RandomSource(0), numbers_(numbers) {}
  float next() override {
    if (numbers_.empty()) throw std::logic_error("ScriptedRandom: no number left");
    const float n = numbers_.front();
    numbers_.pop_front();
    return n;
  }
  void push(float n) { numbers_.push_back(n); }
  std::size_t left() const { return numbers_.size(); }

 private:
  std::deque<float> numbers_;
};

}  // namespace ripen::test
