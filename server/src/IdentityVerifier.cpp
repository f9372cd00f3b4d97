/*
 * Answers a real-name check from its JSON text. The answer method tests the request's shape, then
 * the app id, then the sign, and only a request that passes all three has its card number checked.
 * Each outcome goes out with HTTP status 200, so callers must read "code" in the body to tell them
 * apart.
 */
#include "IdentityVerifier.h"

#include "IdentityNumber.h"

#include "platform/net/Md5.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace miraserver {

namespace {

// The status stays 200 for a refusal too, and there is no "records" member. The ordered JSON type
// keeps "code" ahead of "msg" in the text.
IdentityVerifier::Answer refusal(const char* code, const std::string& message) {
    const nlohmann::ordered_json body = {{"code", code}, {"msg", message}};
    return {200, body.dump()};
}

} // namespace

IdentityVerifier::IdentityVerifier(ServerSettings settings, Clock today)
    : settings_(std::move(settings)), today_(std::move(today)) {}

std::string IdentityVerifier::signFor(const std::string& packageName, const std::string& name,
                                      const std::string& cardNo, const std::string& distinctId) const {
    // The parts are joined without separators in exactly this order, so a client must do the same
    // to get an equal sign.
    return engine::Md5::hex(settings_.verifySecret + packageName + name + cardNo + distinctId);
}

IdentityVerifier::Answer IdentityVerifier::answer(const std::string& requestBody) const {
    // With exceptions switched off, broken JSON gives a discarded value that is not an object, so
    // it ends in the same refusal as a valid array or number.
    const auto request = nlohmann::json::parse(requestBody, nullptr, false);
    if (!request.is_object()) {
        return refusal(kCodeMalformedBody, "request body must be a JSON object");
    }
    std::string members[5];
    const char* names[5] = {"packageName", "name", "cardNo", "shushuDistinctId", "sign"};
    for (int i = 0; i < 5; ++i) {
        const auto member = request.find(names[i]);
        if (member == request.end() || !member->is_string()) {
            return refusal(kCodeMissingMember, std::string("missing string member ") + names[i]);
        }
        members[i] = member->get<std::string>();
    }
    // These names bind to the array by position and must keep the order of the names list above.
    const auto& [packageName, name, cardNo, distinctId, sign] = members;
    if (packageName != settings_.verifyAppId) {
        return refusal(kCodeUnknownApp, "unknown packageName");
    }
    const std::string expected = signFor(packageName, name, cardNo, distinctId);
    // An empty digest is refused outright, so that an empty "sign" can't match it.
    if (expected.empty() || !engine::Md5::equalConstantTime(expected, sign)) {
        return refusal(kCodeBadSign, "sign mismatch");
    }

    const auto identity = IdentityNumber::check(cardNo, today_());
    // No register of names here: any non-blank name is taken to belong to a valid number.
    const bool hasName = name.find_first_not_of(" \t") != std::string::npos;
    const bool valid = identity.valid && hasName;
    // An invalid identity still gets code "6000". A valid number with a blank name gives valid 0,
    // an empty birthday and adult 0, even though its date was readable.
    nlohmann::ordered_json body = {{"code", kCodeOk},
                                   {"msg", valid ? "success" : "identity not valid"},
                                   {"records",
                                    {{"valid", valid ? 1 : 0},
                                     {"birthday", valid ? identity.birthday.toIsoString() : ""},
                                     {"adult", valid && identity.adult ? 1 : 0}}}};
    return {200, body.dump()};
}

} // namespace miraserver
