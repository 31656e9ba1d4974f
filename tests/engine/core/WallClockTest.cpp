// The wall clock the game reads: dates a script gives, the calendar around leap days and year
// ends, and a set clock that runs on with the game's unscaled time.
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/core/WallClock.hpp"

using engine::WallClock;

TEST(WallClock, ParsesLocalTimesAndRefusesImpossibleOnes) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"2026-12-25 21:00:00", true},
        {"2026-12-25T21:00:00", true},
        {"2028-02-29 00:00:00", true},
        {"2000-02-29 12:00:00", true},
        {"2026-02-29 00:00:00", false},
        {"1900-02-29 00:00:00", false},
        {"2026-04-31 00:00:00", false},
        {"2026-13-01 00:00:00", false},
        {"2026-12-25 24:00:00", false},
        {"2026-12-25 21:60:00", false},
        {"2026-12-25 21:00", false},
        {"2026-12-25 21:00:00Z", false},
        {"+026-12-25 21:00:00", false},
        {"2026-1a-25 21:00:00", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WallClock::Parse(c.text).has_value(), c.ok) << c.text;
}

TEST(WallClock, SplitsAndFormatsTheCalendar) {
    const char* dates[] = {"1970-01-01 00:00:00", "1969-12-31 23:59:59", "2026-12-25 21:00:00",
                           "2028-02-29 23:59:59", "2100-03-01 00:00:01"};
    for (const char* d : dates) EXPECT_EQ(WallClock::Format(*WallClock::Parse(d)), d);
    EXPECT_EQ(*WallClock::Parse("1970-01-02 00:00:00"), 86400);
    // 2026-12-25 is a Friday, 1970-01-01 a Thursday.
    EXPECT_EQ(WallClock::Split(*WallClock::Parse("2026-12-25 21:00:00")).dayOfWeek, 5);
    EXPECT_EQ(WallClock::Split(0).dayOfWeek, 4);
    EXPECT_EQ(WallClock::Split(-1).dayOfWeek, 3);
    // One second before midnight on the last day of a leap February, then the first of March.
    const int64_t t = *WallClock::Parse("2028-02-29 23:59:59");
    EXPECT_EQ(WallClock::Split(t + 1).month, 3);
    EXPECT_EQ(WallClock::Split(t + 1).day, 1);
}

TEST(WallClock, ASetClockRunsWithUnscaledTimeAndAdvances) {
    engine::Time::Reset();
    WallClock::Set(*WallClock::Parse("2026-12-25 23:59:30"));
    EXPECT_TRUE(WallClock::isSet());
    EXPECT_EQ(WallClock::Format(WallClock::LocalSeconds()), "2026-12-25 23:59:30");
    engine::Time::unscaledTimeAsDouble += 29.9;  // real time of frames, whatever the time scale
    EXPECT_EQ(WallClock::Format(WallClock::LocalSeconds()), "2026-12-25 23:59:59");
    WallClock::Advance(0.2);
    EXPECT_EQ(WallClock::Format(WallClock::LocalSeconds()), "2026-12-26 00:00:00");
    WallClock::Advance(86400.0 * 7);
    EXPECT_EQ(WallClock::Now().day, 2);
    EXPECT_EQ(WallClock::Now().month, 1);
    WallClock::UseReal();
    EXPECT_FALSE(WallClock::isSet());
    EXPECT_GT(WallClock::LocalSeconds(), *WallClock::Parse("2024-01-01 00:00:00"));
    engine::Time::Reset();
}
