/*
 * Loads two integer switches from a JSON object into public fields. awake() sets the address that
 * StartLoadConfigAsset reads, so it must have run before a load is started. The text received goes
 * to ParsingContent, which changes the fields only once both members have been checked.
 */
#include "content/OnLineConfig.h"

#include "content/ConfigLoad.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>

using namespace engine;

namespace {

constexpr const char* kTag = "OnLineConfig";

// An integer member given as a number or as the text of one; nothing when absent, false when neither.
bool readInteger(const nlohmann::json& document, const char* name, std::optional<int>& out) {
    auto it = document.find(name);
    // An absent member counts as success and leaves out empty, which lets the caller keep its
    // present value.
    if (it == document.end()) return true;
    if (auto value = engine::JsonNumber::integer(*it)) {
        out = value;
        return true;
    }
    if (it->is_string()) {
        const std::string text = it->get<std::string>();
        int value = 0;
        // from_chars takes no leading space or plus sign and reports an overflow through ec.
        // Comparing end with the end of the text refuses trailing characters: "12" gives 12, while
        // "12a" stops after two characters and is refused.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc{} && end == text.data() + text.size() && !text.empty()) {
            out = value;
            return true;
        }
    }
    // Reached for a null, an object, a fraction in text or any other value that is no integer; the
    // caller then refuses the whole document.
    return false;
}

} // namespace

void OnLineConfig::awake() {
    YaSingleMono<OnLineConfig>::awake();
    url_IOS = ConfigLoad::resourceUrl("seekrow_iOS_config_CN.json");
}

void OnLineConfig::StartLoadConfigAsset() {
    ConfigLoad::Source source;
    source.url = url_IOS;
    source.packagedPath = "Config/OnLineConfig";
    source.fallbackLog = "OnLineConfig == null , load local";
    source.completed = &OnLineConfig::OnDownloadCompleted;
    startRoutine(ConfigLoad::remoteWithFallback(
        std::move(source), [this](const std::string& text) { return ParsingContent(text); }));
}

bool OnLineConfig::ParsingContent(const std::string& text) {
    auto document = nlohmann::json::parse(text, nullptr, false);
    // Both values are read into locals first, so a bad interval can't leave a new switch beside an
    // old interval.
    std::optional<int> requestSwitch, requestInterval;
    // The object test must come first: readInteger looks members up by name, which only suits an
    // object.
    if (!document.is_object() || !readInteger(document, "IDFA_request_switch", requestSwitch) ||
        !readInteger(document, "IDFA_request_interval", requestInterval)) {
        Log::warning(kTag, "online switches refused; check seekrow_iOS_config_CN.json");
        return false;
    }
    // A member left out of the document keeps the value its field already has, 0 if nothing was
    // ever loaded.
    if (requestSwitch) IDFA_request_switch = *requestSwitch;
    if (requestInterval) IDFA_request_interval = *requestInterval;
    return true;
}

void OnLineConfig::OnDownloadCompleted(const LoadedResource&, const ResourceLoadCompletedEventArgs& args) {
    Log::line("OnLineConfig :  Download completed." + args.loggable());
}
