/*
 * Answers typed lookups by key from one JSON object. loadFile swaps in a whole new object, while
 * set changes a single key, so overrides must be set after loading or the load discards them. The
 * readers report no errors: a missing key or a value of an unsuitable kind yields the caller's
 * fallback.
 */
#include "platform/core/BuildSettings.h"

#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"

#include <cmath>
#include <limits>

namespace engine {

BuildSettings& BuildSettings::instance() {
    return Services::current().get<BuildSettings>();
}

bool BuildSettings::loadFile(const std::string& path) {
    auto text = Resources::readFile(path);
    if (!text) {
        Log::warning("BUILD", "cannot read build settings " + path);
        return false;
    }
    // With exceptions turned off, bad syntax gives a discarded value, which is not an object
    // either, so the one test below catches both broken text and valid JSON such as an array.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_object()) {
        Log::warning("BUILD", "build settings " + path + " are not a JSON object");
        return false;
    }
    values_ = std::move(parsed);
    return true;
}

bool BuildSettings::loadDefault() {
    std::string file = Resources::resolve("Settings/build", {".json"});
    if (file.empty()) {
        Log::warning("BUILD", "no packaged Settings/build.json");
        return false;
    }
    return loadFile(file);
}

std::string BuildSettings::string(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (it->is_string()) return it->get<std::string>();
    // dump gives the JSON text, so 12 reads as "12" and true as "true"; null, arrays and objects
    // fall through to the fallback.
    if (it->is_number() || it->is_boolean()) return it->dump();
    return std::string(fallback);
}

int BuildSettings::integer(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    if (it->is_string()) return JsonNumber::integerText(it->get_ref<const std::string&>()).value_or(fallback);
    // Casting a double outside int is undefined, so the range is tested first: 2.9 gives 2, -2.9
    // gives -2, and 3e9 gives the fallback.
    if (it->is_number_float()) {
        const double value = it->get<double>();
        // A number with a point is cut to its whole part; one outside int keeps the fallback.
        if (std::isfinite(value) && value >= double(std::numeric_limits<int>::min()) &&
            value <= double(std::numeric_limits<int>::max()))
            return int(value);
        return fallback;
    }
    return JsonNumber::integer(*it).value_or(fallback);
}

bool BuildSettings::has(std::string_view key) const {
    return values_.contains(key);
}

void BuildSettings::set(std::string_view key, nlohmann::json value) {
    // Adds the key or overwrites it. This relies on values_ being an object, which loadFile checks
    // before it stores anything.
    values_[std::string(key)] = std::move(value);
}

void BuildSettings::setAllServers(const std::string& baseUrl) {
    for (const char* key : {"resourceBaseUrl", "packageBaseUrl", "verifyBaseUrl", "policyBaseUrl"})
        set(key, baseUrl);
}

} // namespace engine
