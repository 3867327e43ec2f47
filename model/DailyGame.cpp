#include "model/DailyGame.h"


#include "platform/LocalClock.h"

namespace Quillmoor::Ripened {

namespace {

constexpr std::uint32_t FNV_OFFSET = 2166136261u;
constexpr std::uint32_t FNV_PRIME = 16777619u;

std::optional<int> digits(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void appendCount(std::string& line, std::int32_t count, const char* one, const char* many) {
  line += std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string DailyGame::dayOf(std::int64_t time) { return platform::LocalClock::format(time).substr(0, 10); }

std::string DailyGame::today() { return dayOf(platform::LocalClock::now()); }

std::uint32_t DailyGame::seedOf(std::string_view day) {
  std::uint32_t hash = FNV_OFFSET;
  for (const char c : day) {
    hash ^= static_cast<unsigned char>(c);
    hash *= FNV_PRIME;
  }
  return hash;
}

std::optional<std::int64_t> DailyGame::dayNumber(std::string_view day) {
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return std::nullopt;
  const auto year = digits(day.substr(0, 4));
  const auto month = digits(day.substr(5, 2));
  const auto date = digits(day.substr(8, 2));
  if (!year || !month || !date || *month < 1 || *month > 12 || *date < 1 || *date > daysIn(*year, *month)) return std::nullopt;
  return daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*date));
}

std::string DailyGame::shareLine(std::string_view day, const GameStats& stats) {
  std::int32_t merges = 0;
  std::int32_t explosions = 0;
  for (const MovePtr& move : stats.moves) {
    for (const MergePtr& merge : move->merges) ++(merge->value == GamePiece::E ? explosions : merges);
  }
  std::string line = "Ripen daily " + std::string(day) + ": ";
  appendCount(line, stats.score, "point", "points");
  line += ", ";
  appendCount(line, merges, "merge", "merges");
  line += ", ";
  appendCount(line, explosions, "explosion", "explosions");
  return line;
}

}  // namespace Quillmoor::Ripened
