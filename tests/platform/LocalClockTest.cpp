/*
 * Checks the conversion between local time text and Unix seconds in a fixed zone, and the nesting
 * of fixed times.
 */
#include "platform/LocalClock.h"

#include <gtest/gtest.h>

#include "tests/support/TimeZone.h"

namespace {

using platform::LocalClock;

TEST(LocalClockTest, ReadsAndWritesLocalTimeInTheZoneOfTheEnvironment) {
  const TimeZone zone(TimeZone::kBerlin);
  EXPECT_EQ(LocalClock::parse("2026-12-24 18:00:00"), 1798131600) << "17:00 UTC in winter";
  // A T between date and time is accepted as well as a space.
  EXPECT_EQ(LocalClock::parse("2026-07-01T12:00:00"), 1782900000) << "10:00 UTC in summer";
  EXPECT_EQ(LocalClock::format(1798131600), "2026-12-24 18:00:00");
}

TEST(LocalClockTest, RefusesWhatIsNotADateAndTime) {
  // Days and hours out of range are refused, not carried over: February 30 does not become March
  // 2.
  for (const char* text : {"", "2026-12-24", "2026-12-24 18:00", "2026-13-01 00:00:00", "2026-02-30 12:00:00",
                           "2026-12-24 24:00:00", "2026-12-24 18:00:00 UTC", "2026-12-24x18:00:00", "tomorrow"}) {
    EXPECT_FALSE(LocalClock::parse(text)) << text;
  }
}

TEST(LocalClockTest, AScopeFixesTheTimeAndPutsTheSystemClockBack) {
  {
    const LocalClock::Scope fixed(1000);
    EXPECT_EQ(LocalClock::now(), 1000);
    {
      const LocalClock::Scope inner(2000);
      EXPECT_EQ(LocalClock::now(), 2000);
    }
    EXPECT_EQ(LocalClock::now(), 1000);
  }
  // Far above both fixed times, so the real clock answers again; the machine's own clock has to be
  // later than mid-December 2025.
  EXPECT_GT(LocalClock::now(), 1766000000);
}

}  // namespace
