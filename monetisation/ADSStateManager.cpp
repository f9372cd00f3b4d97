/*
 * Turns the ad service's events into the static events that buttons and ADController listen to,
 * and adds up revenue from impression reports. The service's events carry no reward or placement
 * type, so the handlers raise with currentADSRewardType or currentInterType, which have to be set
 * before an ad is shown. start() binds the handlers once, so the AdsManager must exist by then.
 * impressionCallBack works apart from this flow and touches only settings and event reports.
 */
#include "monetisation/ADSStateManager.h"

#include "core/CommonUtils.h"
#include "core/SettingKeys.h"
#include "monetisation/AdsManager.h"
#include "monetisation/AndroidNativeCode.h"
#include "monetisation/KeyEventReport.h"
#include "monetisation/ReYunAttributionData.h"

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/settings/Settings.h"

#include <climits>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <sstream>

using namespace engine;

namespace {

constexpr const char* kTag = "ADS";
constexpr std::chrono::hours kFirstDay{24};

// "ecpm" as a number or a text holding one.
std::optional<double> readEcpm(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so the whole text must be consumed:
    // "12.5" gives 12.5 and "12.5x" is refused. Empty text needs its own test, because there the
    // end is reached without a number.
    if (text.empty() || *end != '\0') return std::nullopt;
    return v;
}

// Default stream formatting keeps six significant digits, so 1234.5678 reads 1234.57. It serves
// the log lines only; the sums use the full value.
std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

} // namespace

// Static, so listeners can subscribe before a monitor exists, and their handlers stay until they
// are removed.
ADSStateManager::RewardHandle ADSStateManager::RewardLoadedCallBack;
ADSStateManager::RewardHandle ADSStateManager::RewardedCompletedCallBack;
ADSStateManager::RewardHandle ADSStateManager::RewardedClosedCallBack;
ADSStateManager::InterstitialHandle ADSStateManager::InterstitialClosedCallBack;
ADSStateManager::BannerHandle ADSStateManager::BannerShewCallBack;

void ADSStateManager::clearEventsForTests() {
    RewardLoadedCallBack.clear();
    RewardedCompletedCallBack.clear();
    RewardedClosedCallBack.clear();
    InterstitialClosedCallBack.clear();
    BannerShewCallBack.clear();
}

void ADSStateManager::awake() {
    YaSingleMono::awake();
    // A duplicate takes its whole node with it, including other components there. start() checks
    // isInstance() again, so a duplicate does not bind to the ad service.
    if (!isInstance()) {
        node().destroy();
        return;
    }
    if (Engine::exists()) Engine::current().keepAcrossLoads(node());
}

void ADSStateManager::start() {
    if (isInstance()) attachToAdService();
}

void ADSStateManager::attachToAdService() {
    OrbSDK::AdsManager* ads = OrbSDK::AdsManager::Instance();
    // start() is the only caller, so a missing service is not tried again later and none of the
    // events below reach the game.
    if (!ads) {
        Log::warning(kTag, "no AdsManager when the ad monitor started; create the ad bridge object first");
        return;
    }
    // The handlers leave the ad service with this monitor.
    auto log = [](const char* text) { return [text] { Log::info(kTag, text); }; };
    ads->onImpressionDataCallback = [](const std::string&) {};
    ads->onGetAdvertismentID = [](const std::string& id) { Log::error(kTag, "获取到的广告id" + id); };
    keepConnection(ads->onBannerLoadedFailed.connect(log("Banner加载失败")));
    keepConnection(ads->onBannerImpression.connect([] { BannerShewCallBack.raise(); }));
    keepConnection(ads->onInterstitialRequest.connect(log("插屏广告正在加载中")));
    keepConnection(ads->onInterstitialLoaded.connect(log("插屏广告加载成功")));
    keepConnection(ads->onInterstitialLoadedFailed.connect(log("插屏广告加载失败")));
    keepConnection(ads->onInterstitialOpen.connect(log("插屏广告打开")));
    // The type is read when the close arrives, not when the handler is bound, so it is the one set
    // by the latest show.
    keepConnection(ads->onInterstitialClose.connect([this] {
        Log::info(kTag, "插屏广告关闭");
        InterstitialClosedCallBack.raise(currentInterType);
    }));
    // These events need no reaction, so they share one empty handler. The braced list compiles
    // only while all its events have the same type.
    for (auto* unheard :
         {&ads->onInterstitialClick, &ads->onRewardOpen, &ads->onRewardClick, &ads->onBannerClick})
        keepConnection(unheard->connect([] {}));
    keepConnection(ads->onRewardRequest.connect(log("激励视频正在加载中")));
    keepConnection(ads->onRewardLoadFialed.connect(log("激励视频加载失败")));
    keepConnection(ads->onRewardLoaded.connect([this] {
        Log::info(kTag, "激励加载成功");
        RewardLoadedCallBack.raise(currentADSRewardType);
    }));
    keepConnection(ads->onRewardPlayError.connect(log("激励视频播放失败")));
    // Leads to VideoBtn::RewardVideoCompleted or its override in the button that is subscribed at
    // this moment.
    keepConnection(
        ads->onRewardComplete.connect([this] { RewardedCompletedCallBack.raise(currentADSRewardType); }));
    // An interrupted video raises closed and not completed, so the waiting button unsubscribes
    // without running its completion step.
    keepConnection(ads->onRewardInterrupt.connect([this] {
        Log::info(kTag, "激励观看打断");
        RewardedClosedCallBack.raise(currentADSRewardType);
    }));
    // A plain callback, not an event: bound through the handle, the monitor may be gone first.
    Handle<ADSStateManager> self(this);
    ads->onReyunAttributionCallback = [self](const std::string& text) {
        if (self) self->ReyunAttributionCallback(text);
    };
}

void ADSStateManager::SetChannel(const std::string& channel) {
    AndroidNativeCode::SetChannel(channel);
}

void ADSStateManager::ReyunAttributionCallback(const std::string& attribution) {
    Log::info(kTag, "热云归因信息回传 =====>" + attribution);
    auto data = ReYunAttributionData::parse(attribution);
    if (!data) {
        Log::warning(kTag, "the attribution report is not a JSON object with \"info\"; ignored");
        return;
    }
    // An organic install or an empty spread name leaves the channel as it is.
    if (data->info.result == "non_organic" && !data->info.spreadname.empty())
        SetChannel(data->info.spreadname);
}

void ADSStateManager::impressionCallBack(const std::string& data) {
    Log::info(kTag, "获取到的ecpm" + data);
    auto report = nlohmann::json::parse(data, nullptr, false);
    std::optional<double> ecpm;
    // Both members are looked up before any indexing, since indexing a value that is not an object
    // by key throws.
    if (report.is_object() && report.contains("adtype") && report.contains("ecpm"))
        ecpm = readEcpm(report["ecpm"]);
    // The order matters: ecpm is set only when the report is an object with both members, so
    // "adtype" is indexed safely after that test.
    if (!ecpm || !report["adtype"].is_string()) {
        Log::warning(kTag, "an impression report needs \"adtype\" and a numeric \"ecpm\"; ignored");
        return;
    }
    auto& settings = Settings::current();

    // First-day revenue counts every ad type, for up to and including 24 hours after the stored
    // time. A missing or unreadable time skips this part, and the totals further down still run.
    if (settings.hasKey(SettingKeys::LTV0_Time)) {
        auto since = Clock::parse(settings.get(SettingKeys::LTV0_Time));
        if (since && Clock::now() - *since <= kFirstDay) {
            // The stored sum is scaled by 6.5 * 100 and the event undoes that scaling. An ecpm of
            // 20 adds 20 / 1000 * 6.5 * 100 = 13, and from a sum of 0 the event then gets 13 / 100
            // / 6.5 = 0.02.
            float ltv0 = settings.get(SettingKeys::ltv0) + float(*ecpm / 1000 * 6.5 * 100);
            settings.set(SettingKeys::ltv0, ltv0);
            settings.flush();
            CommonUtils::getChannelName();
            KeyEventReport::KeyEvents("ltv_0", ltv0 / 100 / 6.5, -1);
        }
    }

    const std::string adtype = report["adtype"].get<std::string>();
    // The branches only choose the counter, the sum and the event name; the shared steps below do
    // the counting for both types.
    const engine::SettingKey<int>* counterKey = nullptr;
    const engine::SettingKey<float>* sumKey = nullptr;
    const char* eventName = nullptr;
    if (adtype == "inter") {
        Log::info(kTag, "inter ecpm: " + numberText(*ecpm));
        counterKey = &SettingKeys::interIndex, sumKey = &SettingKeys::totalEcpm, eventName = "inter_ecpm";
    } else if (adtype == "reward") {
        Log::info(kTag, "rewardecpm ecpm: " + numberText(*ecpm));
        CommonUtils::getChannelName();
        counterKey = &SettingKeys::rewardIndex, sumKey = &SettingKeys::rewardtotalEcpm;
        eventName = "reward_ecpm";
    } else {
        // Other ad types have no totals of their own, though they may already have entered the
        // first-day sum above.
        return;
    }
    const int n = math::addChecked(settings.get(*counterKey), 1).value_or(INT_MAX);
    settings.set(*counterKey, n);
    // The event carries the running total and not this impression's value: a third reward with
    // ecpm 10 after a total of 25 sends 35 with count 3.
    float total = settings.get(*sumKey) + float(*ecpm);
    settings.set(*sumKey, total);
    KeyEventReport::KeyEvents(eventName, total, n);
}
