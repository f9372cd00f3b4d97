/*
 * Forwards analytics calls to a native object through the bridge. Each operation packs its
 * arguments in the order given and names a native method to send(), which lets take() refresh the
 * cached object and then makes the call if the object is there. The object and the host activity
 * are shared by all operations and belong to one bridge, recognised by its serial, so a replaced
 * bridge leads to a new lookup.
 */
#include "monetisation/PageEventAnalytics.h"

#include "platform/native/NativeBridge.h"

#include <nlohmann/json.hpp>

#include <cstdint>

using engine::NativeBridge;
using engine::NativeValue;

namespace {

constexpr const char* kThinkingClass = "com.lumora.analytics.thinking.ThinkingManager";
// The serial of the bridge the native objects were taken from (0: none yet).
std::uint64_t takenFrom = 0;

// Looks the native objects up once per bridge. With takenFrom at 0 and a bridge of serial 5, the
// first call fetches them and stores 5; later calls return at once until the current bridge has
// another serial.
void take() {
    NativeBridge& bridge = NativeBridge::current();
    if (takenFrom == bridge.serial()) return;
    // Stored before the lookup, so a lookup that yields an empty object is not repeated for every
    // event on the same bridge.
    takenFrom = bridge.serial();
    PageEventAnalytics::AnalyitcsInstance() = bridge.callStatic(kThinkingClass, "instance");
    PageEventAnalytics::currentlyActivity() = bridge.hostActivity();
}

void send(const char* method, const NativeBridge::Args& args = {}) {
    take();
    // Bound after take(), so the emptiness test and the call both see the object of the current
    // bridge.
    NativeValue& object = PageEventAnalytics::AnalyitcsInstance();
    if (object.isEmpty()) return;
    NativeBridge::current().call(object, method, args);
}

} // namespace

NativeValue& PageEventAnalytics::AnalyitcsInstance() {
    // Returned by reference because take() assigns the new object through this accessor.
    static NativeValue instance;
    return instance;
}

NativeValue& PageEventAnalytics::currentlyActivity() {
    static NativeValue activity;
    return activity;
}

std::string PageEventAnalytics::listText(const Args& args) {
    if (args.empty()) return {};
    // The elements {"a", "b"} become ["a","b"]. They must be valid UTF-8, since dump() throws on
    // other bytes.
    return nlohmann::json(args).dump();
}

void PageEventAnalytics::InitPageEventAnalytics(const std::string& appName, const std::string& appId,
                                                const std::string& url) {
    send("initThinkingData", {NativeBridge::current().applicationContext(), appName, appId, url});
}

void PageEventAnalytics::LogLaunchWithType(const std::string& type, const std::string& reason,
                                           const Args& args) {
    send("logLaunchEventWithType", {type, reason, listText(args)});
}

void PageEventAnalytics::LogPageViewBeginEventWithPage(const std::string& page, const Args& args) {
    send("logPageViewBeginEventWithPage", {page, listText(args)});
}

void PageEventAnalytics::LogPageViewEndEventWithPage(const std::string& page, const Args& args) {
    send("logPageViewEndEventWithPage", {page, listText(args)});
}

void PageEventAnalytics::LogClickEventWithPage(const std::string& page, const std::string& container,
                                               const std::string& action, const Args& args) {
    send("logClickEventWithPage", {page, container, action, listText(args)});
}

void PageEventAnalytics::LogShowEventWithPage(const std::string& page, const std::string& container,
                                              const std::string& action, const Args& args) {
    send("logShowEventWithPage", {page, container, action, listText(args)});
}

void PageEventAnalytics::LogTaskEventWithPageNew(const std::string& page, const std::string& container,
                                                 const std::string& action, bool status, const Args& args) {
    send("logTaskEventWithPage", {page, container, action, status, listText(args)});
}

void PageEventAnalytics::LogTaskEventWithPage(const std::string& page, const std::string& container,
                                              const std::string& action, bool status,
                                              const std::string& args) {
    // The native name is not the C++ name: this overload with ready-made text goes to
    // "logTaskEventWithPageAds", while LogTaskEventWithPageNew goes to "logTaskEventWithPage".
    // Renaming a method here must leave the string alone.
    send("logTaskEventWithPageAds", {page, container, action, status, args});
}

void PageEventAnalytics::SetUserProperty(const std::string& userProperty, bool once) {
    send("setUserProperty", {userProperty, once});
}

void PageEventAnalytics::AddUserProperty(const std::string& userProperty) {
    send("addUserProperty", {userProperty});
}
void PageEventAnalytics::UpdateUserProperty() {
    send("updateUserProperty");
}
void PageEventAnalytics::ResetSession() {
    send("resetSession");
}
void PageEventAnalytics::IncreaseRewardShowCount() {
    send("IncreaseRewardShowCount");
}
void PageEventAnalytics::IncreaseInterstitialShowCount() {
    // Of the five counters this is the one whose native name starts in lower case, so the strings
    // cannot be derived from the C++ names by one rule.
    send("increaseInterstitialShowCount");
}
void PageEventAnalytics::IncreaseNativeShowCount() {
    send("IncreaseNativeShowCount");
}
void PageEventAnalytics::IncreaseBannerShowCount() {
    send("IncreaseBannerShowCount");
}
void PageEventAnalytics::IncreaseSplashShowCount() {
    send("IncreaseSplashShowCount");
}

void PageEventAnalytics::UpdateTrackerNetwork(const std::string& network, const std::string& campaign,
                                              const std::string& adGroup, const std::string& creative) {
    send("updateTrackerNetwork", {network, campaign, adGroup, creative});
}
