#pragma once
#include "CalendarDate.h"

#include <optional>
#include <string_view>

namespace miraserver {

// Checks an 18-character resident identity number: 17 digits, a check character (digit or X) by
// ISO 7064 MOD 11-2, and a birth date (characters 7 to 14) that is a real day not after today.
class IdentityNumber {
public:
    struct Result {
        bool valid = false;
        CalendarDate birthday; // zero when the date part is not a real date
        bool adult = false;    // 18 or older on the day of the check
    };

    static Result check(std::string_view number, const CalendarDate& today);
    // The check character for the first 17 digits, '0'..'9' or 'X'; nullopt when they are not 17 digits.
    static std::optional<char> checkCharacter(std::string_view first17);
    static bool isAdultOn(const CalendarDate& birthday, const CalendarDate& today);
};

} // namespace miraserver
