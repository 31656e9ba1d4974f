/*
 * Gives the game a local clock that is either the system's or one set by hand, and converts
 * between its seconds and calendar dates. One shared ClockState holds the mode: once set, the
 * clock counts from the chosen moment by unscaled game time, and Advance adds to either mode. Set
 * and UseReal both drop what Advance has added.
 */
#include "engine/core/WallClock.hpp"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Time.hpp"

namespace engine {

namespace {

struct ClockState {
    bool set = false;
    int64_t setTo = 0;
    double unscaledAtSet = 0.0;
    double advanced = 0.0;  // seconds added by Advance, on either clock
};

ClockState& State() {
    static ClockState s;
    return s;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is taken to begin in March, so the leap day falls at its end and month lengths need
    // no special case. 1970-01-01 becomes year 1969, era 4, year of era 369, day of year 306,
    // which gives 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t RealLocalSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday)) *
               86400 +
           local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    // Checked by hand because from_chars takes a minus sign and stops quietly at the first other
    // character, so "1x" would pass as 1.
    for (size_t i = at; i < at + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return std::from_chars(s.data() + at, s.data() + at + n, out).ec == std::errc();
}

}  // namespace

int64_t WallClock::LocalSeconds() {
    const ClockState& s = State();
    const double extra = s.advanced + (s.set ? Time::unscaledTimeAsDouble - s.unscaledAtSet : 0);
    // Floor, not a cast alone, so a negative sum also rounds down: 1.9 adds 1 and -0.5 takes 1
    // off.
    return (s.set ? s.setTo : RealLocalSeconds()) + static_cast<int64_t>(std::floor(extra));
}

LocalDateTime WallClock::Now() {
    return Split(LocalSeconds());
}

void WallClock::Set(int64_t localSeconds) {
    ClockState& s = State();
    s = {true, localSeconds, Time::unscaledTimeAsDouble, 0.0};
}

void WallClock::Advance(double seconds) {
    if (std::isfinite(seconds)) State().advanced += seconds;
}

void WallClock::UseReal() {
    State() = {};
}

bool WallClock::isSet() {
    return State().set;
}

std::optional<int64_t> WallClock::Parse(std::string_view t) {
    int y, mo, d, h, mi, se;
    // The length is tested first, which keeps the indexing after it in range.
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || (t[10] != ' ' && t[10] != 'T') ||
        t[13] != ':' || t[16] != ':')
        return std::nullopt;
    if (!Digits(t, 0, 4, y) || !Digits(t, 5, 2, mo) || !Digits(t, 8, 2, d) ||
        !Digits(t, 11, 2, h) || !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, se))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59) return std::nullopt;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The bool adds one day to February in a leap year: 2024-02-29 passes, 2023-02-29 does not.
    if (d > kDays[mo - 1] + (mo == 2 && leap)) return std::nullopt;
    return DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
           h * 3600 + mi * 60 + se;
}

LocalDateTime WallClock::Split(int64_t secs) {
    // Rounds down for times before 1970 too: -1 gives day -1 with 86399 seconds left, which is
    // 23:59:59 on 1969-12-31.
    int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    const int64_t rest = secs - days * 86400;
    LocalDateTime out;
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    out.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    // Civil date from a day count.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March here: 0 to 9 are March to December, 10 and 11 are January and
    // February, which belong to the next calendar year.
    const unsigned mp = (5 * doy + 2) / 153;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (out.month <= 2));
    return out;
}

std::string WallClock::Format(int64_t secs) {
    const LocalDateTime t = Split(secs);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

}  // namespace engine
