/*
 * Lays child tweens on one time line and drives them from the sequence's own clock. Every add ends
 * in insert, which claims the child and moves end_, the duration the base step measures against.
 * seek then brings each child up to date.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace engine {

std::shared_ptr<Sequence> Sequence::Create() { return std::make_shared<Sequence>(); }

Sequence::Sequence() : Tween(0) { setEase(Ease::Linear); }

Sequence* Sequence::append(std::shared_ptr<Tween> tween) { return insert(static_cast<float>(end_), std::move(tween)); }

Sequence* Sequence::insert(float atTime, std::shared_ptr<Tween> tween) {
  if (!accepts(tween)) return this;
  const double start = std::isfinite(atTime) && atTime > 0 ? atTime : 0.0;
  // The later end wins: with end_ at 1.0, a 2 s tween at 0.5 gives 2.5, a 0.2 s one leaves 1.0.
  // Fill a nested sequence before inserting it, as its duration is taken here.
  end_ = std::max(end_, start + tween->duration());
  entries_.push_back({start, std::move(tween)});
  return this;
}

Sequence* Sequence::appendInterval(float seconds) { return append(Tween::Interval(seconds)); }

Sequence* Sequence::appendCallback(Callback callback) {
  return insertCallback(static_cast<float>(end_), std::move(callback));
}

Sequence* Sequence::insertCallback(float atTime, Callback callback) {
  auto call = Tween::Interval(0);
  call->onComplete(std::move(callback));
  return insert(atTime, std::move(call));
}

bool Sequence::accepts(const std::shared_ptr<Tween>& tween) {
  if (!tween) {
    Debug::LogError("Sequence: cannot add an empty tween");
    return false;
  }
  if (hasStarted() || !isActive()) {
    Debug::LogError("Sequence: tweens are added before the sequence starts");
    return false;
  }
  // claim() comes last because it marks the tween; one refused earlier can still be played.
  if (tween.get() == this || !tween->claim()) {
    Debug::LogError("Sequence: the tween already plays elsewhere");
    return false;
  }
  return true;
}

void Sequence::seek(double elapsed, bool atEnd) {
  for (const Entry& entry : entries_) {
    Tween& child = *entry.tween;
    if (!child.isActive() || elapsed + Time::kTolerance < entry.start) continue;
    const double childTime = atEnd ? child.duration() : elapsed - entry.start;
    // A child gets the difference to its own clock: start 0.5, sequence at 0.8, child at 0.2 gives
    // a step of 0.1.
    child.step(static_cast<float>(std::max(0.0, childTime - child.elapsed())));
    // Rounding to float can leave a child just short of its end.
    if (atEnd && child.isActive()) child.kill(true);
  }
}

}  // namespace engine
