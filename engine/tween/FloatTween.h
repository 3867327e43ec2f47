#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

// Runs a number from `from` to `to` and hands every value to a setter (a counting label, a
// fill amount). Tie it to the object the setter touches with setLink.
class FloatTween final : public Tween {
 public:
  using Setter = std::function<void(float)>;

  static std::shared_ptr<FloatTween> To(float from, float to, float duration, Setter setter);

  FloatTween(float from, float to, float duration, Setter setter);

  float value() const { return value_; }

 private:
  void seek(double elapsed, bool atEnd) override;

  float from_;
  float to_;
  float value_;
  Setter setter_;
};

}  // namespace engine
