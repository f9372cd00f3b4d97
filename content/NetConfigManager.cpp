/*
 * Downloads a JSON object of A/B test values and keeps it as a list of key and text pairs that
 * GetItemValue searches. start() sets the address and calls LoadConfig, which starts a routine
 * that hands the received text to ParsingContent. Until that has succeeded the list is empty and
 * every lookup gives the empty text.
 */
#include "content/NetConfigManager.h"

#include "content/ConfigLoad.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {
constexpr const char* kTag = "NetConfigManager";
} // namespace

void NetConfigManager::start() {
    YaSingleMono::start();
    configUrl_AB = ConfigLoad::resourceUrl("seekrow_abtest_config.json");
    LoadConfig();
}

void NetConfigManager::LoadConfig() {
    ConfigLoad::Source source;
    // LoadConfig is public and may run before start() has filled configUrl_AB, so it works out the
    // same address itself when the field is empty.
    source.url = configUrl_AB.empty() ? ConfigLoad::resourceUrl("seekrow_abtest_config.json") : configUrl_AB;
    source.packagedPath = "Config/netConfig";
    source.fallbackLog = "netConfig is null , load local";
    source.completed = &NetConfigManager::OnDownloadCompleted;
    startRoutine(ConfigLoad::remoteWithFallback(
        std::move(source), [this](const std::string& text) { return ParsingContent(text); }));
}

bool NetConfigManager::ParsingContent(const std::string& text) {
    // Ordered: the items keep the order of the document.
    auto document = nlohmann::ordered_json::parse(text, nullptr, false);
    // The parse is told not to throw, so malformed text gives a discarded value, which fails this
    // test just as an array or a bare number does.
    if (!document.is_object()) {
        Log::warning(kTag, "the A/B test file is not a JSON object; check seekrow_abtest_config.json");
        return false;
    }
    // Strings are stored without their quotes and other values as JSON text: "b" becomes b, 3
    // becomes 3, true becomes true. The list isn't cleared first, so a second successful load
    // appends after the first.
    for (const auto& [key, value] : document.items())
        netItemsList.push_back({key, value.is_string() ? value.get<std::string>() : value.dump()});
    return true;
}

std::string NetConfigManager::GetItemValue(const std::string& key) const {
    // A linear search from the front: when a key is in the list twice, the earlier item wins.
    for (const auto& item : netItemsList)
        if (item.itemKey == key) return item.itemValue;
    return {};
}

void NetConfigManager::OnDownloadCompleted(const LoadedResource&,
                                           const ResourceLoadCompletedEventArgs& args) {
    Log::line("NetConfigManager :  Download completed." + args.loggable());
}
