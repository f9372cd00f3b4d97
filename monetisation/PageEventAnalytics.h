#pragma once
#include "platform/native/NativeValue.h"

#include <string>
#include <vector>

// The page-event analytics service. Every operation does nothing without the native object; a
// trailing list goes as JSON text when it has elements, else as the empty string.
class PageEventAnalytics {
public:
    using Args = std::vector<std::string>;

    static engine::NativeValue& AnalyitcsInstance();
    static engine::NativeValue& currentlyActivity();

    static void InitPageEventAnalytics(const std::string& appName, const std::string& appId,
                                       const std::string& url);
    static void LogLaunchWithType(const std::string& type, const std::string& reason, const Args& args);
    static void LogPageViewBeginEventWithPage(const std::string& page, const Args& args);
    static void LogPageViewEndEventWithPage(const std::string& page, const Args& args);
    static void LogClickEventWithPage(const std::string& page, const std::string& container,
                                      const std::string& action, const Args& args);
    static void LogShowEventWithPage(const std::string& page, const std::string& container,
                                     const std::string& action, const Args& args);
    static void LogTaskEventWithPageNew(const std::string& page, const std::string& container,
                                        const std::string& action, bool status, const Args& args);
    // The last argument goes unchanged.
    static void LogTaskEventWithPage(const std::string& page, const std::string& container,
                                     const std::string& action, bool status, const std::string& args);
    static void SetUserProperty(const std::string& userProperty, bool once);
    static void AddUserProperty(const std::string& userProperty);
    static void UpdateUserProperty();
    static void ResetSession();
    static void IncreaseRewardShowCount();
    static void IncreaseInterstitialShowCount();
    static void IncreaseNativeShowCount();
    static void IncreaseBannerShowCount();
    static void IncreaseSplashShowCount();
    static void UpdateTrackerNetwork(const std::string& network, const std::string& campaign,
                                     const std::string& adGroup, const std::string& creative);
    static void InterspageShowCount() {}
    static std::string GetDeviceId() { return {}; }

    // The list as sent: JSON text of its elements, or "" when empty.
    static std::string listText(const Args& args);
};
