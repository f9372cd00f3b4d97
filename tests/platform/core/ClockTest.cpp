/*
 * Checks how stored date texts turn into time points and back, and how a test can pin the current
 * time.
 */
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

using engine::Clock;

// A space or a T may part date and time, a missing time means midnight, and single digits come
// back padded. A date that does not exist, such as 31 February, is refused rather than rolled into
// March.
TEST(ClockTest, ParsesTheStoredFormsAndRefusesTheRest) {
    struct Case {
        const char* text;
        const char* formatted; // nullptr: refused
    } cases[] = {
        {"2026-12-23 03:10:00", "2026-12-23 03:10:00"},
        {"2026-12-23T03:10:00", "2026-12-23 03:10:00"},
        {"2026-12-23", "2026-12-23 00:00:00"},
        {"2026-1-5 7:08:09", "2026-01-05 07:08:09"},
        {"2026-02-31 12:00:00", nullptr},
        {"2026-13-01", nullptr},
        {"2026-12-23 24:00:00", nullptr},
        {"2026-12", nullptr},
        {"", nullptr},
        {"tomorrow", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = Clock::parse(c.text);
        // Stops here on a mismatch, so a null expected text is never compared.
        ASSERT_EQ(parsed.has_value(), c.formatted != nullptr);
        if (parsed) {
            EXPECT_EQ(Clock::format(*parsed), c.formatted);
        }
    }
}

TEST(ClockTest, APinnedSourceIsNowUntilItIsCleared) {
    const Clock::TimePoint pinned = Clock::parse("2026-06-15 12:00:00").value();
    Clock::setSource([pinned] { return pinned; });
    EXPECT_EQ(Clock::now(), pinned);
    // Only 12 h and 1 s apart, yet a midnight lies between them, so the result is 1.
    EXPECT_EQ(Clock::daysBetween(pinned, *Clock::parse("2026-06-16 00:00:01")), 1);
    Clock::setSource({});
    EXPECT_NE(Clock::now(), pinned);
}
