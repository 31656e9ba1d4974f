#pragma once
// The local wall-clock time the game reads (daily rewards, timed offers). Normally the real
// clock; a script or a test may set it, after which it runs on with the game's unscaled time so
// a scripted run gives the same answers on any machine and at any hour.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday
};

class WallClock {
  public:
    // Seconds since 1970-01-01 00:00:00 local time (not UTC: the player's own calendar).
    static int64_t LocalSeconds();
    static LocalDateTime Now();
    // Sets the clock to a local time, from now on.
    static void Set(int64_t localSeconds);
    // Moves the clock on by a number of seconds (real or set).
    static void Advance(double seconds);
    // Back to the real clock.
    static void UseReal();
    static bool isSet();

    // "YYYY-MM-DD HH:MM:SS" (also with a 'T' between date and time); nothing when it is not a
    // real date and time.
    static std::optional<int64_t> Parse(std::string_view text);
    static LocalDateTime Split(int64_t localSeconds);
    static std::string Format(int64_t localSeconds);
};

}  // namespace engine
