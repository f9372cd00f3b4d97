#pragma once
#include <compare>
#include <string>

namespace miraserver {

// A day of the proleptic Gregorian calendar, as written on an identity card.
struct CalendarDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31

    // Today by the machine's local clock.
    static CalendarDate today();
    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month); // 0 for a month outside 1..12
    bool isReal() const;
    // "YYYY-MM-DD".
    std::string toIsoString() const;
    auto operator<=>(const CalendarDate&) const = default;
};

} // namespace miraserver
