#pragma once
#include "CalendarDate.h"
#include "ServerSettings.h"

#include <functional>
#include <string>

namespace miraserver {

// The real-name check behind POST /anti/identity/check. The request is a JSON object with the string
// members "packageName", "name", "cardNo", "shushuDistinctId" and "sign", where
// sign = lower-case hex MD5(secret + packageName + name + cardNo + shushuDistinctId).
// Every answer is {"code", "msg"} and, for code "6000" only, "records" {"valid", "birthday", "adult"}.
class IdentityVerifier {
public:
    // Answer codes other than success; the game treats every one of them as a failed check.
    static constexpr const char* kCodeOk = "6000";
    static constexpr const char* kCodeBadSign = "6001";
    static constexpr const char* kCodeMissingMember = "6002"; // absent, or not a string
    static constexpr const char* kCodeMalformedBody = "6003"; // not JSON, or not an object
    static constexpr const char* kCodeUnknownApp = "6004";    // packageName is not this game's

    struct Answer {
        int httpStatus = 200;
        std::string body; // JSON text
    };

    using Clock = std::function<CalendarDate()>;

    // `today` decides adulthood; the default reads the machine's calendar.
    explicit IdentityVerifier(ServerSettings settings, Clock today = &CalendarDate::today);

    Answer answer(const std::string& requestBody) const;
    // The sign a well-behaved client sends for these members.
    std::string signFor(const std::string& packageName, const std::string& name, const std::string& cardNo,
                        const std::string& distinctId) const;

private:
    ServerSettings settings_;
    Clock today_;
};

} // namespace miraserver
