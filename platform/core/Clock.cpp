/*
 * Supplies the current instant from a replaceable source and converts instants to and from local
 * calendar text. now and setSource share one stored function, and an empty one means the system
 * clock. format and parse work in whole seconds, so fractions are lost on a round trip.
 */
#include "platform/core/Clock.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

std::function<Clock::TimePoint()>& source() {
    static std::function<Clock::TimePoint()> s;
    return s;
}

std::tm localTm(Clock::TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm;
}

// Days since the civil epoch for a calendar date (proleptic Gregorian).
long long daysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end; January and February belong
    // to the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the days in 400 years. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and
    // doe 135080; 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

} // namespace

Clock::TimePoint Clock::now() {
    return source() ? source()() : std::chrono::system_clock::now();
}

void Clock::setSource(std::function<TimePoint()> s) {
    source() = std::move(s);
}

std::string Clock::format(TimePoint t) {
    std::tm tm = localTm(t);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::optional<Clock::TimePoint> Clock::parse(std::string_view text) {
    std::string s(text);
    if (auto t = s.find('T'); t != std::string::npos) s[t] = ' ';
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    int n = std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &se);
    // Three fields are a date alone, at midnight; six are date and time. "2024-05-01 10:30" yields
    // five and is refused.
    if (n != 3 && n != 6) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 60)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = se;
    // A negative flag makes mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    std::time_t tt = std::mktime(&tm);
    if (tt == std::time_t(-1)) return std::nullopt;
    // mktime normalises 31 February into March: refuse dates that do not exist.
    if (tm.tm_mday != d || tm.tm_mon != mo - 1) return std::nullopt;
    return std::chrono::system_clock::from_time_t(tt);
}

// Compares dates, not elapsed time: 23:59 to 00:01 the next day counts as 1. The result is
// negative when b is the earlier date.
int Clock::daysBetween(TimePoint a, TimePoint b) {
    std::tm ta = localTm(a), tb = localTm(b);
    return int(daysFromCivil(tb.tm_year + 1900, unsigned(tb.tm_mon + 1), unsigned(tb.tm_mday)) -
               daysFromCivil(ta.tm_year + 1900, unsigned(ta.tm_mon + 1), unsigned(ta.tm_mday)));
}

} // namespace engine
