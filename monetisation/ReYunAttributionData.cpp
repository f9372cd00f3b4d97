/*
 * Reads the attribution report into plain strings without throwing on malformed text, because the
 * type of each value is checked before it is read.
 */
#include "monetisation/ReYunAttributionData.h"

#include <nlohmann/json.hpp>

namespace {
std::string member(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    // A member of another type, such as a number, reads as empty too.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

std::optional<ReYunAttributionData> ReYunAttributionData::parse(const std::string& text) {
    // With exceptions off, a syntax error gives a discarded value, which the object check below
    // also rejects.
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    auto info = document.find("info");
    if (info == document.end() || !info->is_object()) return std::nullopt;
    ReYunAttributionData data;
    data.info.result = member(*info, "result");
    data.info.spreadname = member(*info, "spreadname");
    data.info.channel = member(*info, "channel");
    return data;
}
