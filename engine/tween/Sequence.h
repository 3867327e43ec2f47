#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens placed on one time line. Each child starts when the sequence's time reaches its
// insertion time and is stepped in insertion order; the sequence lasts until its last child
// ends and then calls its own onComplete. Its time runs linearly (children keep their eases).
// Children are added before the sequence starts; adding later, or adding a tween that already
// plays elsewhere, logs an error and changes nothing.
class Sequence final : public Tween {
 public:
  static std::shared_ptr<Sequence> Create();

  Sequence();

  Sequence* append(std::shared_ptr<Tween> tween);  // at the current end
  Sequence* insert(float atTime, std::shared_ptr<Tween> tween);
  Sequence* appendInterval(float seconds);
  Sequence* appendCallback(Callback callback);
  Sequence* insertCallback(float atTime, Callback callback);

  double duration() const override { return end_; }

 private:
  struct Entry {
    double start;
    std::shared_ptr<Tween> tween;
  };

  void seek(double elapsed, bool atEnd) override;
  bool accepts(const std::shared_ptr<Tween>& tween);

  std::vector<Entry> entries_;
  double end_ = 0;
};

}  // namespace engine
