/*
 * Works out whether this channel and build show game ads. awake() gathers the build's two numbers,
 * the channel name and the address, which the download in start() and the parsing depend on.
 * ParsingContent finds the channel's entry and SetGameShowADS compares it with the build. The flag
 * is true until an answer comes, so readers such as VideoBtn::adsSwitchedOn can see it change
 * during a run.
 */
#include "monetisation/ADS_SwitchData.h"

#include "content/ConfigLoad.h"
#include "core/CommonUtils.h"

#include "platform/core/BuildSettings.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

constexpr const char* kTag = "ADS_SwitchData";

// A JSON integer, or a text that reads wholly as one.
std::optional<int> integerOf(const nlohmann::json* value) {
    if (!value) return std::nullopt;
    if (value->is_string()) return JsonNumber::integerText(value->get_ref<const std::string&>());
    return JsonNumber::integer(*value);
}

// The pointer leads into the object itself, so use it only while the parsed document lives.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

void ADS_SwitchData::awake() {
    YaSingleMono::awake();
    const auto& build = BuildSettings::instance();
    Build = build.integer("Build", Build);
    ADS_local = build.integer("ADS_local", ADS_local);
    channelName = CommonUtils::getChannelName();
    url_ADS_data = ConfigLoad::resourceUrl("seekrow_ADS_switch.json");
}

void ADS_SwitchData::start() {
    StartLoadConfigAsset();
}

void ADS_SwitchData::StartLoadConfigAsset() {
    ConfigLoad::Source source;
    source.url = url_ADS_data;
    source.loadedLabel = "config load finished:   ";
    startRoutine(ConfigLoad::remoteOnly(
        std::move(source), [this](const std::string& text) { return ParsingContent(text); },
        [this] {
            Log::info(kTag, "config == null , load local");
            gameShowADS = false;
        }));
}

void ADS_SwitchData::SetGameShowADS() {
    // An empty optional equals no number, so an absent or unreadable member cannot switch ads off.
    // With Build 12, an entry with build 12 turns them off; build 11 without "ads_local" leaves
    // them on.
    gameShowADS = !(_build == Build || _ads_local == ADS_local);
}

bool ADS_SwitchData::ParsingContent(const std::string& text) {
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_array()) {
        Log::warning(kTag, "the ads switch is not a JSON array of {channel, build, ads_local}; flag kept");
        return false;
    }
    for (const auto& entry : document) {
        if (!entry.is_object()) continue;
        const auto* channel = member(entry, "channel");
        if (!channel || !channel->is_string() || channel->get<std::string>() != channelName) continue;
        _build = integerOf(member(entry, "build"));
        _ads_local = integerOf(member(entry, "ads_local"));
        SetGameShowADS();
        // The first entry for the channel decides; later ones are not read.
        return true;
    }
    // A valid array that does not name the channel means ads on, unlike a file that does not
    // arrive.
    gameShowADS = true;
    return true;
}
