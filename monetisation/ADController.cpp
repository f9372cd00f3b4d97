/*
 * Decides whether an interstitial may appear and keeps the time and level count behind that
 * decision. A caller asks IsAvailableInterstitial first and then calls ShowInterstitial, which
 * restarts both limits and subscribes to the monitor's closed event. The close comes back through
 * InterstitialVideoCompleted, which reports it and unsubscribes. VideoBtn writes lastADSTime as
 * well, so both kinds of ad share one cool-down clock.
 */
#include "monetisation/ADController.h"

#include "content/ConfigLoad.h"
#include "core/Analytics.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"
#include "monetisation/ADSStateManager.h"
#include "monetisation/AdsControllerMgr.h"
#include "monetisation/AdsManager.h"
#include "monetisation/KeyEventReport.h"

#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/settings/Settings.h"

#include <climits>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

constexpr const char* kTag = "ADController";

// A JSON number, or a text that reads wholly as one, that fits in float.
std::optional<float> numberOf(const nlohmann::json& value) {
    if (value.is_string()) return JsonNumber::realText(value.get_ref<const std::string&>());
    return JsonNumber::real(value);
}

OrbSDK::PropertyMap position(InterstitialType type) {
    OrbSDK::PropertyMap m = OrbSDK::PropertyMap::object();
    m["position"] = interstitialPos(type);
    return m;
}

} // namespace

void ADController::awake() {
    YaSingleMono::awake();
    if (!isInstance()) return;
    if (Engine::exists()) Engine::current().keepAcrossLoads(node());
    configUrl = ConfigLoad::resourceUrl("seekrow_ADS_config.json");
}

void ADController::start() {
    if (isInstance()) LoadConfig();
}

void ADController::onDestroy() {
    YaSingleMono::onDestroy();
    // The closed event is static and can outlive this component, so the handler must not stay
    // behind in it.
    ADSStateManager::InterstitialClosedCallBack.remove(this, &ADController::InterstitialVideoCompleted);
}

void ADController::LoadConfig() {
    ConfigLoad::Source source;
    source.url = configUrl;
    // The last callback is empty: when no text arrives, the rule fields stay as they are.
    startRoutine(ConfigLoad::remoteOnly(
        std::move(source), [this](const std::string& text) { return ParsingContent(text); }, [] {}));
}

bool ADController::ParsingContent(const std::string& text) {
    // Parsing without exceptions turns broken text into a discarded value, which the object check
    // below refuses as well.
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        Log::warning(kTag, "the interstitial settings are not a JSON object; keeping the built-in defaults");
        return false;
    }
    // Each member is applied on its own, so one bad value does not block the others.
    // {"interstitial_CD": "45"} sets the cool-down to 45, since numberOf also takes text, and
    // leaves start level and interval at 2.
    if (auto it = document.find("interstitial_start_level"); it != document.end())
        if (auto level = JsonNumber::integer(*it)) interstitial_start_level = *level;
    if (auto it = document.find("interstitial_interval"); it != document.end())
        if (auto interval = JsonNumber::integer(*it)) interstitial_interval = *interval;
    if (auto it = document.find("interstitial_CD"); it != document.end())
        if (auto cd = numberOf(*it)) interstitial_CD = *cd;
    return true;
}

bool ADController::IsAvailableInterstitial(InterstitialType interstitialType) {
    InteristialInfo rules;
    // The fallback reads the same three settings that AdsControllerMgr writes after choosing a
    // rule set.
    if (AdsControllerMgr* mgr = AdsControllerMgr::Instance()) {
        rules = mgr->info;
    } else {
        auto& s = Settings::current();
        rules = {s.get(SettingKeys::interstitial_start_level), s.get(SettingKeys::interstitial_interval),
                 s.get(SettingKeys::interstitial_CD)};
    }
    // The player's stored level number (player progress, which the level catalogue keeps).
    if (Settings::current().get(SettingKeys::HuntPlayLevel) < rules.start_level) return false;
    // The cool-down must be exceeded, not just reached: with CD 30 and the last ad at 100, 130 is
    // refused and 130.5 passes. An interval of 2 passes from totalCount 2 on. As lastADSTime
    // starts at 0, the cool-down also covers the first seconds of game time.
    if (!(Time::time() - lastADSTime > rules.CD) || totalCount < rules.interval) return false;

    // This makes the check more than a query: each call that passes the rules sends the request
    // events, so ask once per placement.
    TGAEvent::TrackEvent("interstitial_request", position(interstitialType));
    OrbSDK::Analytics::LogAdjustEvent(BuildSettings::instance().string("adjustTokenInterstitialRequest"));
    OrbSDK::AdsManager* ads = OrbSDK::AdsManager::Instance();
    return ads && ads->IsAvailableInterstitial();
}

void ADController::ShowInterstitial(const std::string& scene, InterstitialType type) {
    // Both limits restart at the show, not at the close, so an interstitial that does not report
    // its close still counts.
    lastADSTime = float(Time::time());
    totalCount = 0;
    // One subscription however many shows come before a close (a show that never closes left its
    // handler behind, and the next close then reported twice).
    ADSStateManager::InterstitialClosedCallBack.remove(this, &ADController::InterstitialVideoCompleted);
    ADSStateManager::InterstitialClosedCallBack.add(this, &ADController::InterstitialVideoCompleted);
    // Must be set before the show, because the monitor passes this type to the closed handlers.
    if (ADSStateManager* monitor = ADSStateManager::Instance()) monitor->currentInterType = type;

    auto& s = Settings::current();
    const int shown = math::addChecked(s.get(SettingKeys::inter_num), 1).value_or(INT_MAX);
    s.set(SettingKeys::inter_num, shown);
    KeyEventReport::KeyEvents("inter_num", shown, -1);

    if (OrbSDK::AdsManager* ads = OrbSDK::AdsManager::Instance()) ads->ShowInterstitial(scene);
}

// An interstitial is reported as shown when it closes, with the type the monitor held at that
// moment.
void ADController::InterstitialVideoCompleted(InterstitialType interType) {
    TGAEvent::TrackUserCumulativeProperty("interstitial_frequency", 1);
    OrbSDK::Analytics::LogAdjustEvent(BuildSettings::instance().string("adjustTokenInterstitialShow"));
    TGAEvent::TrackEvent("interstitial_show", position(interType));
    ADSStateManager::InterstitialClosedCallBack.remove(this, &ADController::InterstitialVideoCompleted);
}

bool ADController::IsAvailableRewardVideo() const {
    // Uses this object's own interstitial_CD, and reaching it is enough: with 30 and the last ad
    // at 100, the answer is true from 130 on.
    return Time::time() - lastADSTime >= interstitial_CD;
}
