/*
 * Interpolates a number and passes each new value to its setter.
 */
#include "engine/tween/FloatTween.h"

namespace engine {

std::shared_ptr<FloatTween> FloatTween::To(float from, float to, float duration, Setter setter) {
  return std::make_shared<FloatTween>(from, to, duration, std::move(setter));
}

FloatTween::FloatTween(float from, float to, float duration, Setter setter)
    : Tween(duration), from_(from), to_(to), value_(from), setter_(std::move(setter)) {}

void FloatTween::seek(double elapsed, bool atEnd) {
  // The end uses to_ itself, as from_ + (to_ - from_) can miss it through rounding.
  value_ = atEnd ? to_ : from_ + (to_ - from_) * share(elapsed, atEnd);
  if (setter_) setter_(value_);
}

}  // namespace engine
