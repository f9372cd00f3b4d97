/*
 * Checks an 18-character identity number and reads the birthday and adulthood from it. check works
 * out the expected last character from the first 17, compares it, tests the date at positions 6 to
 * 13 (from 0) against the calendar and today, and fills in the result only when all of that holds.
 */
#include "IdentityNumber.h"

namespace miraserver {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitsValue(std::string_view text) {
    int value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<char> IdentityNumber::checkCharacter(std::string_view first17) {
    if (first17.size() != 17) {
        return std::nullopt;
    }
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kCheck[11] = {'1', '0', 'X', '9', '8', '7', '6', '5', '4', '3', '2'};
    int sum = 0;
    for (size_t i = 0; i < 17; ++i) {
        if (!isDigit(first17[i])) {
            return std::nullopt;
        }
        sum += (first17[i] - '0') * kWeights[i];
    }
    // Seventeen ones sum to 100, the total of the weights; 100 % 11 is 1, which picks '0'.
    return kCheck[sum % 11];
}

bool IdentityNumber::isAdultOn(const CalendarDate& birthday, const CalendarDate& today) {
    // Born on Feb 29: the 18th birthday falls on Mar 1 in a common year, which the comparison gives.
    const CalendarDate eighteenth{birthday.year + 18, birthday.month, birthday.day};
    // Compares year, month, then day. For a birthday of 2004-02-29 the limit is 2022-02-29, which
    // sorts after 02-28 and before 03-01 though no such day exists.
    return today >= eighteenth;
}

IdentityNumber::Result IdentityNumber::check(std::string_view number, const CalendarDate& today) {
    Result result;
    if (number.size() != 18) {
        return result;
    }
    const auto expected = checkCharacter(number.substr(0, 17));
    // A lower-case x is how people type it; the card prints X.
    const char given = number[17] == 'x' ? 'X' : number[17];
    // Read before expected is tested: a non-digit gives a meaningless number here, but then
    // expected is empty and the number is rejected below.
    const CalendarDate birthday{digitsValue(number.substr(6, 4)), digitsValue(number.substr(10, 2)),
                                digitsValue(number.substr(12, 2))};
    if (!expected || *expected != given || !birthday.isReal() || birthday > today) {
        return result;
    }
    result.valid = true;
    result.birthday = birthday;
    result.adult = isAdultOn(birthday, today);
    return result;
}

} // namespace miraserver
