/*
 * Runs the launch sequence: the analytics services first, then the ads manager if there is one,
 * then the user properties. The first launch stores its time in the settings; later launches hand
 * over to CheckRetention, which measures the days since that stored time.
 */
#include "monetisation/OMCommonData.h"

#include "core/Analytics.h"
#include "core/CommonUtils.h"
#include "core/SAUtil.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"
#include "monetisation/AdsManager.h"
#include "monetisation/AndroidNativeCode.h"
#include "monetisation/PageEventAnalytics.h"
#include "platform/core/BuildSettings.h"
#include "platform/settings/Settings.h"

using namespace engine;

void OMCommonData::start() {
    channelName = CommonUtils::getChannelName();
    const auto& build = BuildSettings::instance();
    const std::string appId = build.string("thinkingDataAppId");
    AndroidNativeCode::PermissionGranted();
    PageEventAnalytics::InitPageEventAnalytics(appTitle, appId, build.string("thinkingDataServerUrl"));
    OrbSDK::Analytics::InitShuShuSDK(appId);
    OrbSDK::Analytics::InitReYunSDK(build.string("reyunAppKey"), channelName);
    if (OrbSDK::AdsManager* ads = OrbSDK::AdsManager::Instance()) ads->Init();

    dateTime = Clock::now();
    const std::string now = Clock::format(dateTime);
    auto& settings = Settings::current();
    if (settings.get(SettingKeys::HasTrackFirstOpen) != 0) {
        CheckRetention();
    } else {
        TGAEvent::TrackUserUpdateProperty("first_open_time", now);
        // The time is stored along with the flag, because later launches take the other branch and
        // CheckRetention gives up on an empty time.
        settings.set(SettingKeys::NewUser_ReqTime, now);
        settings.set(SettingKeys::HasTrackFirstOpen, 1);
        settings.flush();
    }
    TGAEvent::TrackUserUpdateProperty("last_login", now);
    TGAEvent::TrackUserUpdateProperty("channelname", channelName);
}

void OMCommonData::CheckRetention() {
    auto& settings = Settings::current();
    const std::string firstOpen = settings.get(SettingKeys::NewUser_ReqTime);
    // Only a day count of exactly 1 passes: 0 or 2 returns without setting the mark. The mark is
    // set before the event goes out, so a second launch on the same day stops here.
    if (firstOpen.empty() || SAUtil::DaysToTargetDate(firstOpen) != 1 ||
        settings.hasKey(SettingKeys::remain1))
        return;
    settings.set(SettingKeys::remain1, 1);
    OrbSDK::Analytics::LogAdjustEvent(BuildSettings::instance().string("adjustTokenRemain1"));
}
