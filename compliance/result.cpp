/*
 * Turns reply text into a result without throwing on bad JSON. Fields that are missing or of the
 * wrong kind take defaults, so a returned result does not prove that the reply was complete.
 */
#include "compliance/result.h"

#include "platform/core/JsonNumber.h"

#include <nlohmann/json.hpp>

std::optional<result> result::parse(const std::string& text) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    result out;
    auto string = [](const nlohmann::json& object, const char* key) {
        auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    auto integer = [](const nlohmann::json& object, const char* key, int fallback) {
        auto it = object.find(key);
        return it != object.end() ? engine::JsonNumber::integer(*it).value_or(fallback) : fallback;
    };
    out.code = string(doc, "code");
    out.msg = string(doc, "msg");
    // Without a records object the optional stays empty, which callers can tell apart from an
    // empty object, read as valid 0 and adult -1. The type needs the leading :: because the member
    // of the same name hides it.
    if (auto it = doc.find("records"); it != doc.end() && it->is_object()) {
        ::records r;
        r.valid = integer(*it, "valid", 0);
        r.birthday = string(*it, "birthday");
        r.adult = integer(*it, "adult", -1);
        out.records = r;
    }
    return out;
}
