/*
 * Decides from one compliance document whether the anti-addiction system is on for this channel
 * and app version. At start it works out the address and runs a load routine, which hands the
 * fetched or packaged text to ParsingContent. The parser pulls out two channel maps, picks this
 * channel's entry in each, and lets the version rule override the switch rule. The outcome goes to
 * AntiAddictionMgr when there is one and to the settings in either case, and the event is raised
 * last.
 */
#include "compliance/ConfigCN.h"

#include "compliance/AntiAddictionMgr.h"
#include "content/ConfigLoad.h"
#include "core/CommonUtils.h"
#include "core/EventMgr.h"
#include "core/SettingKeys.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/settings/Settings.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <optional>

using namespace engine;

namespace {

constexpr const char* kTag = "ConfigCN";

// Channel and version code as the native SDK reports them.
std::string channelName() {
    return CommonUtils::getChannelName();
}
int versionCode() {
    return CommonUtils::getVersionCode();
}

// A member that is a JSON object or a string holding the text of one, as text.
std::optional<std::string> memberText(const nlohmann::json& document, const char* name) {
    // An embedded object is dumped back to text, so both forms reach channelEntry alike. A number,
    // an array or null gives nothing, which makes the caller refuse the document.
    auto it = document.find(name);
    if (it == document.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_object()) return it->dump();
    return std::nullopt;
}

// The entry for channel, else "moren"; nothing when the text is not a channel-to-integer map with "moren".
std::optional<int> channelEntry(const std::string& text, const std::string& channel, bool& fromDefault) {
    // With exceptions turned off, bad JSON parses to a discarded value, which is not an object and
    // so is refused here too.
    auto map = nlohmann::json::parse(text, nullptr, false);
    if (!map.is_object()) return std::nullopt;
    std::map<std::string, int> values;
    // One bad value refuses the whole map, even when it belongs to another channel. The number is
    // read wide first, so 2147483648 is refused rather than wrapped into an int.
    for (const auto& [key, value] : map.items()) {
        if (!value.is_number_integer()) return std::nullopt;
        auto wide = value.get<long long>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return std::nullopt;
        values[key] = int(wide);
    }
    auto def = values.find("moren");
    if (def == values.end()) return std::nullopt;
    auto entry = values.find(channel);
    // With {"moren": 1, "a": 0}, channel "a" gives 0 and fromDefault false, while channel "b"
    // gives 1 and fromDefault true. On the earlier refusals fromDefault is left as the caller set
    // it.
    fromDefault = entry == values.end();
    return fromDefault ? def->second : entry->second;
}

} // namespace

void ConfigCN::start() {
    YaSingleMono::start();
    configUrl_CN = ConfigLoad::resourceUrl("seekrow_and_config_CN.json");
    LoadConfig();
}

void ConfigCN::LoadConfig() {
    ConfigLoad::Source source;
    // LoadConfig is public and may run before start() has filled configUrl_CN, so the address is
    // worked out again when it is empty.
    source.url = configUrl_CN.empty() ? ConfigLoad::resourceUrl("seekrow_and_config_CN.json") : configUrl_CN;
    source.packagedPath = "Config/netConfig";
    source.loadedLabel = "testConfig load finished:   ";
    source.fallbackLog = "testConfig == null , load local";
    source.completed = &ConfigCN::OnDownloadCompleted;
    startRoutine(ConfigLoad::remoteWithFallback(
        std::move(source), [this](const std::string& text) { return ParsingContent(text); }));
}

bool ConfigCN::ParsingContent(const std::string& text) {
    auto document = nlohmann::json::parse(text, nullptr, false);
    // Logs the reason and gives false, so a failed check can return its result directly.
    auto refuse = [](const std::string& why) {
        Log::warning(kTag, "compliance file refused: " + why + "; check seekrow_and_config_CN.json");
        return false;
    };
    if (!document.is_object()) return refuse("not a JSON object");
    auto switchText = memberText(document, "fcm_switch");
    if (!switchText) return refuse("no \"fcm_switch\" object or text");
    auto versionText = memberText(document, "fcm_version");
    if (!versionText) return refuse("no \"fcm_version\" object or text");

    // Everything is read before anything changes, so a refused document leaves no trace.
    const std::string channel = channelName();
    std::optional<int> switchValue;
    bool switchFromDefault = false;
    // An empty text is accepted and means there is no rule: switchValue stays unset and the
    // current switch is kept. The version text below is treated the same way.
    if (!switchText->empty()) {
        switchValue = channelEntry(*switchText, channel, switchFromDefault);
        if (!switchValue) return refuse("\"fcm_switch\" is not a map of integers with \"moren\"");
    }
    std::optional<int> threshold;
    if (!versionText->empty()) {
        bool unused = false;
        threshold = channelEntry(*versionText, channel, unused);
        if (!threshold) return refuse("\"fcm_version\" is not a map of integers with \"moren\"");
    }

    auto& settings = Settings::current();
    // The raw map text is stored as received, not the value chosen for this channel; that one goes
    // under fcmSystemSwitch further down.
    settings.set(SettingKeys::fcmswitch, *switchText);
    ConfigItem item;
    item.fcm_system_switch = *switchText;

    AntiAddictionMgr* manager = AntiAddictionMgr::Instance();
    // Without a manager the switch keeps its creation value, and what is stored still follows the rules.
    int systemSwitch = manager ? manager->systemSwitch() : 1;
    if (switchValue) {
        if (switchFromDefault) Log::line("systemSwitch: " + std::to_string(*switchValue));
        systemSwitch = *switchValue;
        if (manager) manager->setSystemSwitch(systemSwitch);
    }
    // Must come after the switch rule, because it overrides it. With a threshold of 120, version
    // 119 forces the switch to 0, while version 120 keeps the value found above.
    if (threshold && versionCode() < *threshold) {
        systemSwitch = 0;
        if (manager) manager->setSystemSwitch(0);
    }
    // Written even when neither rule applied, so the stored value matches the manager's switch
    // after each accepted document.
    settings.set(SettingKeys::fcmSystemSwitch, systemSwitch);
    configItemsList.push_back(std::move(item));
    // Raised after the manager and the settings are updated, so listeners that read either see the
    // new values.
    if (!EventMgr::GetAntiAddictionSwitchAction.empty()) EventMgr::GetAntiAddictionSwitchAction.raise();
    return true;
}

void ConfigCN::OnDownloadCompleted(const LoadedResource&, const ResourceLoadCompletedEventArgs& args) {
    Log::line("ConfigCN :  Download completed." + args.loggable());
}
