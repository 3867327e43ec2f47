#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace ripen::app {

// Reads the player's lines without ever holding more than LIMIT bytes of one. A longer line
// comes back at once with its first LIMIT bytes and `tooLong` set; the rest of it is skipped,
// without being kept, before the next line.
class LineReader {
 public:
  static constexpr std::size_t LIMIT = 256;

  struct Line {
    std::string text;  // without the line ending ("\n" or "\r\n")
    bool tooLong = false;
  };

  // Once `stopRequested` (when given) says so, the input counts as ended, even in the middle of
  // skipping a line.
  explicit LineReader(std::istream& in, std::function<bool()> stopRequested = {})
      : in_(in), stopRequested_(std::move(stopRequested)) {}

  // nullopt at the end of the input.
  std::optional<Line> next();

 private:
  bool stopped() const { return stopRequested_ && stopRequested_(); }
  bool skipRestOfLine();

  std::istream& in_;
  std::function<bool()> stopRequested_;
  bool skipping_ = false;  // the rest of a line that was too long is still to come
};

}  // namespace ripen::app
