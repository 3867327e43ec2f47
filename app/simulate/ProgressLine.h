#pragma once

#include <iosfwd>
#include <string>

namespace ripen::app {

// How far a long run has come, as one line on a terminal that is rewritten in place: nothing
// during the first second, then a few times a second at most, and erased at the end. Given no
// stream (output that is not a terminal) it shows nothing.
class ProgressLine {
 public:
  static constexpr double FIRST_AFTER_SECONDS = 1.0;
  static constexpr double EVERY_SECONDS = 0.25;

  explicit ProgressLine(std::ostream* terminal) : terminal_(terminal) {}

  // `done` of `total` games of `what` after `seconds` of the run.
  void update(const std::string& what, long long done, long long total, double seconds);
  // Erases the line, if one is shown.
  void clear();

 private:
  std::ostream* terminal_;
  double shownAt_ = 0.0;
  bool shown_ = false;
};

}  // namespace ripen::app
