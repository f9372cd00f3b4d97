#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// Settings of the build: server base URLs, ids, tokens, channel, version code and the switches
// "Build" and "ADS_local". Read from a JSON file at start ("Settings/build" among the packaged
// resources unless a path is given); options may override single values. Never logs values: some
// are secrets.
class BuildSettings {
public:
    // The run's settings (held by the current Services).
    static BuildSettings& instance();

    // Replaces the values with the file's; false (logged, values kept) when it cannot be read or parsed.
    bool loadFile(const std::string& path);
    // The packaged default file.
    bool loadDefault();
    std::string string(std::string_view key, std::string_view fallback = {}) const;
    int integer(std::string_view key, int fallback = 0) const;
    bool has(std::string_view key) const;
    void set(std::string_view key, nlohmann::json value);
    // Points the resource, package, verification and policy servers at one base URL.
    void setAllServers(const std::string& baseUrl);
    void clear() { values_ = nlohmann::json::object(); }

private:
    nlohmann::json values_ = nlohmann::json::object();
};

} // namespace engine
