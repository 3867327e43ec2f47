#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/NrbfClass.h"
#include "foundation/NrbfObject.h"

namespace Quillmoor::Ripened {

// What the daily games left, in the preference store under KEY (encrypted with the progress
// password): the best score of each date played (the latest DAYS_KEPT dates), the run of dates
// in a row ending at the last one played, and the date of a daily game in progress, so that a
// game resumed after a restart is still that date's game. A missing or unreadable record is an
// empty one (the store keeps unreadable bytes aside when the next one replaces them).
class DailyRecord {
 public:
  static constexpr const char* KEY = "_daily";
  static constexpr std::size_t DAYS_KEPT = 366;

  struct DayBest {
    std::string day;
    std::int32_t score = 0;
    bool operator==(const DayBest&) const = default;
  };

  std::vector<DayBest> bests;  // oldest first
  std::string lastDay;         // the latest date whose daily game was finished
  std::int32_t streak = 0;     // dates in a row up to lastDay
  std::string playing;         // the date of the daily game in progress, or empty

  // The best score of that date's finished daily games; none before the first.
  std::optional<std::int32_t> bestOn(std::string_view day) const;
  // The run of dates in a row as it stands on `today`: it lasts while today's or yesterday's
  // game has been played, else it is 0.
  std::int32_t streakOn(std::string_view today) const;
  // A finished daily game of `day` (whatever date it ends on): its best, and the run, which
  // grows by one on the date after lastDay, stays on the same date and starts again at 1 after a
  // gap. A date before lastDay only counts for its best. Clears `playing`.
  void finish(const std::string& day, std::int32_t score);

  static DailyRecord load();
  // Stages the record and commits; false, with a log line, when the store did not keep it.
  bool store() const;

  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf() const;
  static std::shared_ptr<DailyRecord> fromNrbf(const NrbfObjectPtr& object);
};

}  // namespace Quillmoor::Ripened
