#pragma once
#include <optional>
#include <string>

namespace miraserver {

// What the verification endpoint needs from the settings of the build.
struct ServerSettings {
    std::string verifySecret; // shared with the game; never logged
    std::string verifyAppId;  // the application identifier a request must carry

    // Reads "verifySecret" and "verifyAppId" from a JSON settings file; nullopt (logged) when the file
    // cannot be read or either member is missing or not a non-empty string.
    static std::optional<ServerSettings> load(const std::string& filePath);
    static std::optional<ServerSettings> parse(const std::string& jsonText, const std::string& sourceName);
};

} // namespace miraserver
