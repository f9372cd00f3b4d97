/*
 * Supplies the calendar rules behind CalendarDate: today's local date, month lengths with leap
 * years, a validity test and ISO text.
 */
#include "CalendarDate.h"

#include <cstdio>
#include <ctime>

namespace miraserver {

CalendarDate CalendarDate::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool CalendarDate::isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CalendarDate::daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool CalendarDate::isReal() const {
    // A month outside 1..12 has 0 days, so no day passes and the month needs no test of its own.
    return year >= 1 && day >= 1 && day <= daysInMonth(year, month);
}

std::string CalendarDate::toIsoString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

} // namespace miraserver
