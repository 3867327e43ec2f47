#include "scene/ReminderTime.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/LocalClock.h"
#include "tests/support/TimeZone.h"

namespace {

using Quillmoor::Ripened::ReminderTime;
using platform::LocalClock;

struct Case {
  const char* setUp;     // local time of the board set-up
  const char* reminder;  // local time of the reminder
  long long delay;       // real seconds between them
};

void PrintTo(const Case& c, std::ostream* os) { *os << "set up at " << c.setUp; }

class ReminderTimeTest : public ::testing::TestWithParam<Case> {
 protected:
  TimeZone zone_{TimeZone::kBerlin};
};

TEST_P(ReminderTimeTest, ComesSixHoursLaterInsideTheDayElseAtNoonOfTheNextDay) {
  const Case& c = GetParam();
  const auto setUp = LocalClock::parse(c.setUp);
  ASSERT_TRUE(setUp) << c.setUp;
  const std::int64_t at = ReminderTime::after(*setUp);
  EXPECT_EQ(LocalClock::format(at), c.reminder) << "set up at " << c.setUp;
  EXPECT_EQ(at - *setUp, c.delay) << "set up at " << c.setUp;
}

// 2026-12-21 is a Monday. Summer time begins on 2027-03-28 at 02:00 (clocks go to 03:00) and
// ends on 2026-10-25 at 03:00 (clocks go back to 02:00).
INSTANTIATE_TEST_SUITE_P(
    NightWindow, ReminderTimeTest,
    ::testing::Values(Case{"2026-12-21 12:00:00", "2026-12-21 18:00:00", 21600},
                      Case{"2026-12-21 04:00:00", "2026-12-21 10:00:00", 21600},
                      Case{"2026-12-21 17:00:00", "2026-12-21 23:00:00", 21600},
                      Case{"2026-12-21 17:00:01", "2026-12-22 12:00:00", 68399},
                      Case{"2026-12-21 03:59:59", "2026-12-22 12:00:00", 115201},
                      Case{"2026-12-21 03:59:00", "2026-12-22 12:00:00", 32 * 3600 + 60},
                      Case{"2026-12-21 01:00:00", "2026-12-22 12:00:00", 35 * 3600},
                      Case{"2026-12-21 20:00:00", "2026-12-22 12:00:00", 16 * 3600},
                      Case{"2026-12-31 23:30:00", "2027-01-01 12:00:00", 45000}));

INSTANTIATE_TEST_SUITE_P(
    DaylightSavingTime, ReminderTimeTest,
    ::testing::Values(
        // Noon of the next day is the clock's noon: the night that loses an hour is shorter.
        Case{"2027-03-27 01:00:00", "2027-03-28 12:00:00", 34 * 3600},
        // Six real hours after 23:30 winter time are 06:30 summer time: outside the day.
        Case{"2027-03-27 23:30:00", "2027-03-28 12:00:00", 11 * 3600 + 1800},
        Case{"2027-03-28 04:00:00", "2027-03-28 10:00:00", 21600},
        // The night that gains an hour is longer.
        Case{"2026-10-24 21:00:00", "2026-10-25 12:00:00", 16 * 3600},
        Case{"2026-10-25 01:30:00", "2026-10-26 12:00:00", 35 * 3600 + 1800},
        Case{"2026-10-25 17:00:00", "2026-10-25 23:00:00", 21600}));

}  // namespace
