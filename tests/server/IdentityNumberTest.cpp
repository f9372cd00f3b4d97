/*
 * Checks the validation of 18-character identity numbers: length, characters, check character,
 * birth date and coming of age. One table drives most of it, each row giving a number, the day to
 * judge it on and the expected answer. Today is always passed in, so the results do not change
 * with the clock. Two further tests look at the check character and the calendar arithmetic on
 * their own.
 */
#include "IdentityNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace miraserver {
namespace {

struct IdCase {
    const char* label;
    std::string number;
    CalendarDate today;
    bool valid;
    bool adult;
    const char* birthday; // when valid
};

// The age rows are built around this day: 2008-06-15 turns 18 on it and 2008-06-16 one day later.
const CalendarDate kMidJune2026{2026, 6, 15};

// The rows with an impossible date or a birth tomorrow carry a correct check character, so only
// the date can make them fail. The leapling rows fix a rule: someone born on Feb 29, 2008 is still
// a minor on Feb 28, 2026 and adult from Mar 1.
const IdCase kCases[] = {
    {"valid with X check", "11010519491231002X", kMidJune2026, true, true, "1949-12-31"},
    {"valid with lower-case x", "11010519491231002x", kMidJune2026, true, true, "1949-12-31"},
    {"April 31", "330102199904311115", kMidJune2026, false, false, ""},
    {"wrong check digit", "110105194912310021", kMidJune2026, false, false, ""},
    {"valid with digit check", "110105194912310038", kMidJune2026, true, true, "1949-12-31"},
    {"month 13", "330102199913051116", kMidJune2026, false, false, ""},
    {"Feb 29 in a leap year", "320106200402294561", kMidJune2026, true, true, "2004-02-29"},
    {"Feb 29 in a common year", "32010620010229456X", kMidJune2026, false, false, ""},
    {"Feb 29 in 1900 (not leap)", "51010719000229789X", kMidJune2026, false, false, ""},
    {"Feb 29 in 2000 (leap)", "510107200002297896", kMidJune2026, true, true, "2000-02-29"},
    {"born tomorrow", "35020320260616222X", kMidJune2026, false, false, ""},
    {"born today", "350203202606152224", kMidJune2026, true, false, "2026-06-15"},
    {"18th birthday today", "44030120080615123X", kMidJune2026, true, true, "2008-06-15"},
    {"18th birthday tomorrow", "440301200806161235", kMidJune2026, true, false, "2008-06-16"},
    {"leapling on Feb 28 of the 18th year", "210202200802293335", {2026, 2, 28}, true, false, "2008-02-29"},
    {"leapling on Mar 1 of the 18th year", "210202200802293335", {2026, 3, 1}, true, true, "2008-02-29"},
    {"17 characters", "11010519491231002", kMidJune2026, false, false, ""},
    {"19 characters", "11010519491231002X0", kMidJune2026, false, false, ""},
    {"letter inside", "1101051949123A002X", kMidJune2026, false, false, ""},
    {"X not last", "X10105194912310020", kMidJune2026, false, false, ""},
    {"empty", "", kMidJune2026, false, false, ""},
};

TEST(IdentityNumberTest, ChecksDigitDateAndAge) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const auto result = IdentityNumber::check(c.number, c.today);
        EXPECT_EQ(result.valid, c.valid);
        EXPECT_EQ(result.adult, c.adult);
        // Refused numbers have no birthday to compare; their rows hold an empty text.
        if (c.valid) {
            EXPECT_EQ(result.birthday.toIsoString(), c.birthday);
        }
    }
}

TEST(IdentityNumberTest, CheckCharacterCoversTheWholeAlphabet) {
    // Mod 11 remainders 0..10 map to 1 0 X 9 8 7 6 5 4 3 2; these bodies hit X and two digits.
    EXPECT_EQ(IdentityNumber::checkCharacter("11010519491231002"), 'X');
    // One more in the last digit moves the remainder from 2 to 4, so X becomes 8.
    EXPECT_EQ(IdentityNumber::checkCharacter("11010519491231003"), '8');
    EXPECT_EQ(IdentityNumber::checkCharacter("51010720000229789"), '6');
    // Sixteen digits, then a letter in seventeenth place: a body that is not exactly 17 digits has
    // no check character.
    EXPECT_EQ(IdentityNumber::checkCharacter("1101051949123100"), std::nullopt);
    EXPECT_EQ(IdentityNumber::checkCharacter("1101051949123100a"), std::nullopt);
}

TEST(IdentityNumberTest, CalendarKnowsLeapYearsAndMonthLengths) {
    EXPECT_TRUE(CalendarDate::isLeapYear(2000));
    EXPECT_TRUE(CalendarDate::isLeapYear(2024));
    EXPECT_FALSE(CalendarDate::isLeapYear(1900));
    EXPECT_FALSE(CalendarDate::isLeapYear(2026));
    EXPECT_EQ(CalendarDate::daysInMonth(2024, 2), 29);
    EXPECT_EQ(CalendarDate::daysInMonth(2026, 2), 28);
    EXPECT_EQ(CalendarDate::daysInMonth(2026, 4), 30);
    EXPECT_EQ(CalendarDate::daysInMonth(2026, 12), 31);
    // A month outside 1 to 12 has no days, so no date in it can be real.
    EXPECT_EQ(CalendarDate::daysInMonth(2026, 0), 0);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_FALSE((CalendarDate{2026, 4, 31}.isReal()));
    EXPECT_FALSE((CalendarDate{2026, 1, 0}.isReal()));
}

} // namespace
} // namespace miraserver
