#include "app/text/LineReader.h"

#include <istream>

namespace ripen::app {

namespace {

// How much of an over-long line is skipped between two looks at stopRequested.
constexpr std::size_t kSkipChunk = 1 << 16;

}  // namespace

std::optional<LineReader::Line> LineReader::next() {
  if (stopped() || (skipping_ && !skipRestOfLine())) return std::nullopt;
  Line line;
  for (bool any = false;; any = true) {
    const std::istream::int_type c = in_.get();
    if (c == std::istream::traits_type::eof()) {
      if (!any) return std::nullopt;
      break;
    }
    if (c == '\n') break;
    // One byte more for the "\r" of a "\r\n" ending.
    if (line.text.size() >= LIMIT + (c == '\r' ? 1 : 0)) {
      line.tooLong = true;
      skipping_ = true;
      return line;
    }
    line.text.push_back(static_cast<char>(c));
  }
  if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  return line;
}

// False when the input ended or was stopped first.
bool LineReader::skipRestOfLine() {
  for (std::size_t skipped = 0;; ++skipped) {
    if (skipped % kSkipChunk == 0 && stopped()) return false;
    const std::istream::int_type c = in_.get();
    if (c == std::istream::traits_type::eof()) return false;
    if (c == '\n') break;
  }
  skipping_ = false;
  return true;
}

}  // namespace ripen::app
