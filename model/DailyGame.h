#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/GameStats.h"

namespace Quillmoor::Ripened {

// The daily game: one game a local date, dealt for every player from the same seed, made from
// the date alone (docs/replays.md, The daily game): the 32-bit FNV-1a hash of its ASCII text
// "YYYY-MM-DD", the same on every machine and build.
class DailyGame {
 public:
  // The local date of `time` (seconds since the epoch, the platform's local clock), "YYYY-MM-DD".
  static std::string dayOf(std::int64_t time);
  static std::string today();
  static std::uint32_t seedOf(std::string_view day);
  // Days since 1970-01-01 of a date "YYYY-MM-DD" of the Gregorian calendar; none for any other text.
  static std::optional<std::int64_t> dayNumber(std::string_view day);
  // The line a player shares: the date, the score, the merges and the explosions, nothing of
  // the pieces. "Ripen daily 2026-05-14: 412 points, 23 merges, 1 explosion"
  static std::string shareLine(std::string_view day, const GameStats& stats);
};

}  // namespace Quillmoor::Ripened
