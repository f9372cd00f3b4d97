/*
 * Loads the two verification settings from a JSON file. The load method only reads the text and
 * hands it to parse, which does the checking and uses the source name for its log messages alone.
 */
#include "ServerSettings.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace miraserver {

std::optional<ServerSettings> ServerSettings::load(const std::string& filePath) {
    std::ifstream file(filePath, std::ios::binary);
    if (!file) {
        engine::Log::error("SERVER", "cannot read settings file " + filePath + ", pass --settings FILE");
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), filePath);
}

std::optional<ServerSettings> ServerSettings::parse(const std::string& jsonText,
                                                    const std::string& sourceName) {
    // Parsing without exceptions turns bad JSON into a non-object, caught just below.
    const auto document = nlohmann::json::parse(jsonText, nullptr, false);
    if (!document.is_object()) {
        engine::Log::error("SERVER", sourceName + " is not a JSON object, fix the settings file");
        return std::nullopt;
    }
    ServerSettings settings;
    // Each pair holds a key and a pointer into settings, so writing through field fills the
    // struct. Errors log the key, not its value, and a half-filled struct is not returned.
    for (auto [key, field] : {std::pair{"verifySecret", &settings.verifySecret},
                              std::pair{"verifyAppId", &settings.verifyAppId}}) {
        const auto member = document.find(key);
        if (member == document.end() || !member->is_string() ||
            member->get_ref<const std::string&>().empty()) {
            engine::Log::error("SERVER", sourceName + " needs a non-empty string \"" + key + "\"");
            return std::nullopt;
        }
        *field = member->get<std::string>();
    }
    return settings;
}

} // namespace miraserver
