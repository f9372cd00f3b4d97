/*
 * Chooses the interstitial rules for this player and keeps them in settings, where they last
 * between runs. awake() fills info from the stored values, so ADController has rules to read
 * before the download ends. JsonDecoder then checks the whole document, finds the channel's entry,
 * and takes the rule set drawn earlier or draws one by weight. Only when every step succeeds are
 * the three rule settings rewritten and info refreshed; a failure leaves the previous rules in
 * force.
 */
#include "monetisation/AdsControllerMgr.h"

#include "content/ConfigLoad.h"
#include "core/CommonUtils.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"

#include "platform/core/Engine.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/settings/Settings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <sstream>

using namespace engine;

namespace {

constexpr const char* kTag = "AdsControllerMgr";

std::optional<int> integerMember(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? std::nullopt : JsonNumber::integer(*it);
}

// Reads one entry, such as {"channelname": "Default", "rate": "30_70", "config": [...]}, where the
// position of a weight in "rate" is the index of its rule set in "config".
std::optional<InteristialInfoData> readEntry(const nlohmann::json& element) {
    if (!element.is_object()) return std::nullopt;
    auto name = element.find("channelname");
    auto rate = element.find("rate");
    auto config = element.find("config");
    if (name == element.end() || !name->is_string() || rate == element.end() || !rate->is_string() ||
        config == element.end() || !config->is_array())
        return std::nullopt;
    InteristialInfoData data;
    data.channelname = name->get<std::string>();
    data.rate = rate->get<std::string>();
    // Checking the weights here means pickIndex later works on a rate already known to parse.
    if (!AdsControllerMgr::rateWeights(data.rate)) return std::nullopt;
    for (const auto& c : *config) {
        auto start = c.is_object() ? integerMember(c, "interstitial_start_level") : std::nullopt;
        auto interval = c.is_object() ? integerMember(c, "interstitial_interval") : std::nullopt;
        auto cd = c.is_object() ? integerMember(c, "interstitial_CD") : std::nullopt;
        // One incomplete rule set voids the entry, and readRules then refuses the whole document.
        // An empty "config" does pass here; the index checks in JsonDecoder stop it.
        if (!start || !interval || !cd) return std::nullopt;
        data.configs.push_back({*start, *interval, *cd});
    }
    return data;
}

// The rules by channel; nothing, with fault set, for a text that is not a rules document.
std::optional<std::map<std::string, InteristialInfoData>> readRules(const std::string& text,
                                                                    std::string& fault) {
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_array()) {
        fault = "the interstitial rules are not a JSON array";
        return std::nullopt;
    }
    std::map<std::string, InteristialInfoData> all;
    for (const auto& element : document) {
        auto entry = readEntry(element);
        if (!entry) {
            fault = "an interstitial rule entry lacks \"channelname\", a \"rate\" of weights from 0 to 100 "
                    "joined by \"_\", or integer \"config\" members";
            return std::nullopt;
        }
        // Copied first, because the entry is moved into the map and the message for a duplicate
        // still needs the name.
        std::string name = entry->channelname;
        if (!all.emplace(name, std::move(*entry)).second) {
            fault = "the channel \"" + name + "\" has two rule entries; keep one";
            return std::nullopt;
        }
    }
    if (all.empty()) {
        fault = "the interstitial rules hold no entry";
        return std::nullopt;
    }
    return all;
}

} // namespace

void AdsControllerMgr::awake() {
    YaSingleMono::awake();
    channelName = CommonUtils::getChannelName();
    // Until a rule set is drawn the property is -1; drawn sets are reported from 1 upwards.
    if (!Settings::current().hasKey(SettingKeys::interAB))
        TGAEvent::TrackUserUpdateProperty("ads_abtest", -1.0);
    loadInfoFromSettings();
}

void AdsControllerMgr::start() {
    LoadConfig();
}

void AdsControllerMgr::loadInfoFromSettings() {
    auto& s = Settings::current();
    info.start_level = s.get(SettingKeys::interstitial_start_level);
    info.interval = s.get(SettingKeys::interstitial_interval);
    info.CD = s.get(SettingKeys::interstitial_CD);
}

void AdsControllerMgr::LoadConfig() {
    ConfigLoad::Source source;
    source.url = ConfigLoad::resourceUrl("seekrow_ADS_config_Android.json");
    source.packagedPath = "AdConfig";
    source.cacheFile = "AdConfig.db";
    source.accepts = &AdsControllerMgr::IsRulesDocument;
    startRoutine(ConfigLoad::remoteIntoCache(std::move(source),
                                             [this](const std::string& text) { return JsonDecoder(text); }));
}

// Splits at "_": "30_70" gives 30 and 70, while "30_x" and "30_150" give nothing. The weights need
// not add up to 100.
std::optional<std::vector<int>> AdsControllerMgr::rateWeights(const std::string& rate) {
    std::istringstream in(rate);
    std::string piece;
    std::vector<int> weights;
    while (std::getline(in, piece, '_')) {
        const auto weight = JsonNumber::integerText(piece);
        if (!weight || *weight < 0 || *weight > 100) return std::nullopt;
        weights.push_back(*weight);
    }
    return weights;
}

// Adds up the weights until the sum exceeds r. For "30_70", r = 29 gives index 0 and r = 30 gives
// index 1, because 30 is not above 30. A weight of 0 does not raise the sum, so its set is passed
// over. When r is not below the total, as with "20_30" and r = 60, the answer is 0.
int AdsControllerMgr::pickIndex(const std::string& rate, int r) {
    std::int64_t sum = 0;
    int index = 0;
    for (int weight : rateWeights(rate).value_or(std::vector<int>())) {
        sum += weight;
        if (sum > r) return index;
        ++index;
    }
    return 0;
}

// Uses the same reader as JsonDecoder, so a text accepted here can fail there only over the
// channel or the choice of rule set.
bool AdsControllerMgr::IsRulesDocument(const std::string& text) {
    std::string fault;
    return readRules(text, fault).has_value();
}

bool AdsControllerMgr::JsonDecoder(const std::string& text) {
    std::string fault;
    auto all = readRules(text, fault);
    if (!all) {
        Log::warning(kTag, fault + "; keeping the stored rules");
        return false;
    }
    // Replaced only after the whole document has been read. The steps below can still fail, and
    // then this map is new while info and the stored rules remain the old ones.
    AllInterialInfos = std::move(*all);

    auto it = AllInterialInfos.find(channelName);
    if (it == AllInterialInfos.end()) it = AllInterialInfos.find("Default");
    if (it == AllInterialInfos.end()) {
        Log::warning(kTag, "no rules for channel \"" + channelName + "\" and no \"Default\" entry; add one");
        return false;
    }
    curInterialInfos = it->second;
    auto& configs = curInterialInfos->configs;

    auto& s = Settings::current();
    int index = 0;
    // The draw happens once: a stored index keeps the player in the same rule set on later loads,
    // even if the weights change.
    if (s.hasKey(SettingKeys::interAB)) {
        index = s.get(SettingKeys::interAB);
        // The document may now hold fewer sets than when the index was drawn. The test for a
        // negative comes first, since the cast would turn it into a huge number.
        if (index < 0 || size_t(index) >= configs.size()) {
            Log::warning(kTag, "the stored rule set " + std::to_string(index) + " is not in the rules of \"" +
                                   curInterialInfos->channelname + "\"; keeping the stored rules");
            return false;
        }
    } else {
        // Without an engine r is 0, which picks the first set whose weight is above 0.
        index = pickIndex(curInterialInfos->rate,
                          Engine::exists() ? Engine::current().random().range(0, 100) : 0);
        // With "30_30_40", only two sets and r = 70, the sums 30, 60, 100 give index 2, which does
        // not exist. Nothing is stored then, so the next load draws again.
        if (size_t(index) >= configs.size()) {
            Log::warning(kTag, "\"rate\" of \"" + curInterialInfos->channelname +
                                   "\" names more rule sets than "
                                   "it has; keeping the stored rules");
            return false;
        }
        s.set(SettingKeys::interAB, index);
        TGAEvent::TrackUserUpdateProperty("ads_abtest", double(index + 1));
    }
    curInterialInfos->currentConfig = configs[size_t(index)];
    const auto& c = *curInterialInfos->currentConfig;
    // These settings feed the next run's awake() and the fallback in
    // ADController::IsAvailableInterstitial.
    s.set(SettingKeys::interstitial_start_level, c.interstitial_start_level);
    s.set(SettingKeys::interstitial_interval, c.interstitial_interval);
    s.set(SettingKeys::interstitial_CD, c.interstitial_CD);
    // Reads the values just stored back into info, so the new rules apply in this run too.
    loadInfoFromSettings();
    return true;
}
