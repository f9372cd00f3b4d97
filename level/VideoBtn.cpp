/*
 * Carries a rewarded video from the press of a hint button to its result. ShowReward leaves the
 * reward type with ADSStateManager, subscribes, and then either starts the video or ends in
 * RewardVideoNotAvailable. The monitor later raises completed or closed with that stored type, and
 * the base handlers for both end the subscription. They are virtual, so a derived override runs in
 * their place and has to call the base completion step for the report and the unsubscribe.
 */
#include "level/VideoBtn.h"

#include "characters/BaseTools.h"
#include "core/Analytics.h"
#include "core/GameDataMgr.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"
#include "level/Game1UIController.h"
#include "level/GiftPanel.h"
#include "monetisation/ADController.h"
#include "monetisation/ADSStateManager.h"
#include "monetisation/ADS_SwitchData.h"
#include "monetisation/AdsManager.h"
#include "monetisation/KeyEventReport.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/settings/Settings.h"

#include <climits>

using namespace engine;

void VideoBtn::ShowReward(RewardType rewardType) {
    if (ADSStateManager* monitor = ADSStateManager::Instance()) monitor->currentADSRewardType = rewardType;
    subscribe();

    // The request is reported before availability is checked, so presses that find no video count
    // too.
    OrbSDK::PropertyMap properties;
    properties["position"] = getRewaredPos(rewardType);
    TGAEvent::TrackEvent("reward_request", properties);
    OrbSDK::Analytics::LogAdjustEvent(BuildSettings::instance().string(requestTokenKey));

    OrbSDK::AdsManager* ads = OrbSDK::AdsManager::Instance();
    if (!ads || !ads->IsAvailableRewardVideo()) {
        RewardVideoNotAvailable();
        return;
    }
    // ADController measures the interstitial cool-down from this time, so a rewarded video also
    // holds back the next interstitial.
    if (ADController* policy = ADController::Instance()) policy->lastADSTime = float(Time::time());

    auto& settings = Settings::current();
    const int shown = math::addChecked(settings.get(SettingKeys::rewardNum), 1).value_or(INT_MAX);
    settings.set(SettingKeys::rewardNum, shown);
    KeyEventReport::KeyEvents("reward_num", shown, -1);

    ads->ShowRewardVideo(rewardTypeName(rewardType));
}

void VideoBtn::RewardVideoNotAvailable() {
    unsubscribe();
    BaseTools::showAdNotReady();
}

void VideoBtn::RewardVideoClosed(RewardType) {
    unsubscribe();
}

void VideoBtn::RewardVideoCompleted(RewardType rewardType) {
    OrbSDK::Analytics::LogAdjustEvent(BuildSettings::instance().string(completedTokenKey));
    TGAEvent::TrackUserCumulativeProperty("reward_frequency", 1);
    OrbSDK::PropertyMap properties;
    properties["position"] = getRewaredPos(rewardType);
    TGAEvent::TrackEvent("reward_show", properties);
    unsubscribe();
}

bool VideoBtn::adsSwitchedOn() {
    const ADS_SwitchData* data = ADS_SwitchData::Instance();
    // Read anew on each call, because the switch can change once its remote file has been parsed.
    return !data || data->GetGameShowADS();
}

void VideoBtn::showRewardPanel(RewardType type, int add) {
    Game1UIController* screen = Game1UIController::Instance();
    if (GiftPanel* panel = GiftPanel::create(screen ? &screen->node() : nullptr))
        panel->Show(type, this, add);
}

int VideoBtn::grantFindHints(RewardType type, int add) {
    showRewardPanel(type, add);
    // The stock as stored now: finds spent in this level count.
    auto& data = GameDataMgr::Instance();
    // With 3 stored and add 2, 5 is stored and returned, even when no panel could be created.
    const int stock = data.getFindNum() + add;
    data.setFindNum(stock);
    return stock;
}

// The monitor's events are static and can outlive the button, so its handlers must leave them
// here.
void VideoBtn::onDestroy() {
    unsubscribe();
}

void VideoBtn::subscribe() {
    // Once per button: a second press while a video runs must not grant its reward twice.
    unsubscribe();
    completed_ = ADSStateManager::RewardedCompletedCallBack.connect(this, &VideoBtn::RewardVideoCompleted);
    closed_ = ADSStateManager::RewardedClosedCallBack.connect(this, &VideoBtn::RewardVideoClosed);
    subscribed_ = true;
}

void VideoBtn::unsubscribe() {
    completed_.disconnect();
    closed_.disconnect();
    subscribed_ = false;
}
