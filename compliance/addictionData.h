#pragma once
#include <string>

// The stored state of the real-name check: failed checks on the last reply's day, that day, and the
// verified result.
class addictionData {
public:
    static constexpr int notVerified = -1;

    static int getVerifyTime(); // "verifyTime": 0, 1 or 2
    static void SetVerifyTime(int count);
    static std::string getVerifyDate(); // "verifyDate": now's date-time text when absent
    static void saveVerifyDate(const std::string& date);
    static int getAdult(); // "Adult": -1 not verified, 1 adult, 0 minor
    static void setAdult(int adult);
};
