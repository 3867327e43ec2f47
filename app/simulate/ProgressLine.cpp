/*
 * Rewrites one terminal line in place, and remembers whether it is shown so that clear erases it
 * once.
 */
#include "app/simulate/ProgressLine.h"

#include <ostream>

namespace ripen::app {

namespace {

// Back to the line's start, then clear to its end, so a shorter text leaves no tail.
constexpr const char* kEraseLine = "\r\x1b[K";

}  // namespace

void ProgressLine::update(const std::string& what, long long done, long long total, double seconds) {
  if (!terminal_ || seconds < FIRST_AFTER_SECONDS || (shown_ && seconds - shownAt_ < EVERY_SECONDS)) return;
  *terminal_ << kEraseLine << what << ": " << done << " of " << total << " games (" << done * 100 / total << "%)"
             << std::flush;
  shown_ = true;
  shownAt_ = seconds;
}

void ProgressLine::clear() {
  if (!shown_) return;
  *terminal_ << kEraseLine << std::flush;
  shown_ = false;
}

}  // namespace ripen::app
