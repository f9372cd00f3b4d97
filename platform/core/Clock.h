#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Wall-clock date and time, for the few things that are about the calendar (dates stored in
// settings, days since an event). Never used for motion: that is game time (Time). Tests replace
// the source with a fixed clock.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint now();
    // Replaces the source of now(); an empty function restores the system clock.
    static void setSource(std::function<TimePoint()> source);

    // The stored date-time text form, local time: "YYYY-MM-DD HH:MM:SS".
    static std::string format(TimePoint t);
    // Parses that form (also a date alone, "YYYY-MM-DD", and a "T" between date and time); nothing
    // when the text is not a date.
    static std::optional<TimePoint> parse(std::string_view text);
    // Whole days between the local calendar dates of two instants (b - a).
    static int daysBetween(TimePoint a, TimePoint b);
};

} // namespace engine
