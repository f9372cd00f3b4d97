/*
 * Forwards analytics calls to one native object through the current NativeBridge. Most methods
 * check their leading argument, then go through send(), which fetches the object and drops the
 * call when there is none. getThinkDataDistinctId makes its call directly because it needs the
 * result. Property maps cross the bridge as JSON text. The cached object and the serial of its
 * bridge are shared by all calls, with no locking.
 */
#include "core/Analytics.h"

#include "platform/core/Log.h"
#include "platform/native/NativeBridge.h"

#include <cstdint>

using engine::NativeBridge;
using engine::NativeValue;

namespace OrbSDK {
namespace {

constexpr const char* kAnalyticsClass = "com.lumora.analytics.Analytics";

// The serial of the bridge the native object was taken from (0: none yet).
std::uint64_t takenFrom = 0;

// One call on the native object, when there is one.
void send(const char* method, const NativeBridge::Args& args = {}) {
    // Held by reference, so the object used is the cached one, renewed just before if the bridge
    // has changed.
    NativeValue& object = Analytics::AnalyitcsInstance();
    if (object.isEmpty()) return;
    NativeBridge::current().call(object, method, args);
}

} // namespace

// Returns the cached native object, asking the bridge for it again only when the bridge's serial
// differs from the remembered one.
NativeValue& Analytics::AnalyitcsInstance() {
    static NativeValue instance;
    NativeBridge& bridge = NativeBridge::current();
    if (takenFrom != bridge.serial()) {
        // Remembered before the call, so an empty result is kept too: the same bridge isn't asked
        // again, and later sends do nothing until another bridge takes its place.
        takenFrom = bridge.serial();
        instance = bridge.callStatic(kAnalyticsClass, "instance");
    }
    return instance;
}

std::string Analytics::toJsonText(const PropertyMap* dict) {
    // dump() throws on a string that isn't valid UTF-8, so the texts put into a map must be UTF-8.
    return dict ? dict->dump() : "null";
}

void Analytics::LogAdjustEvent(const std::string& eventToken) {
    if (eventToken.empty()) return;
    send("logAdjustEvent", {eventToken});
}

void Analytics::LogAdjustRevenueEvent(const std::string& eventToken, double prices,
                                      const std::string& currency) {
    if (eventToken.empty()) return;
    send("logAdjustRevenueEvent", {eventToken, prices, currency});
}

void Analytics::SaveAttribution(const std::string& att) {
    send("setAdjustNetwork", {att});
}

void Analytics::UploadAdjustUserDataToServer(const std::string& objectName, const std::string& methodName) {
    engine::Log::line("上传Adjust用户信息到服务端:");
    send("uploadAdjustUserDataToServer", {objectName, methodName});
}

void Analytics::InitReYunSDK(const std::string& appKey, const std::string& channelId) {
    engine::Log::line("InitReYunSDK");
    // This call passes the host activity, whereas initThinkingData passes the application context.
    send("initReyun", {NativeBridge::current().hostActivity(), appKey, channelId});
}

void Analytics::LogReYunEvent(const std::string& eventToken) {
    if (eventToken.empty()) return;
    send("setTrackingEvent", {eventToken});
}

void Analytics::LogReYunRevenueEvent(const std::string& transitionID, double prices,
                                     const std::string& currency, const std::string& payType) {
    // The native method takes its arguments in another order than this one: payType and currency
    // come before prices. Keep the two orders apart when adding a parameter.
    send("logReYunRevenue", {transitionID, payType, currency, prices});
}

void Analytics::LogReYunRegisterEvent(const std::string& account) {
    send("logReYunRegister", {account});
}

void Analytics::InitShuShuSDK(const std::string& appId) {
    send("initThinkingData", {NativeBridge::current().applicationContext(), appId});
}

void Analytics::SetThinkTrackEvent(const std::string& eventName, const PropertyMap* dict) {
    if (eventName.empty()) return;
    // A null map still sends the event, with the text null as its properties; the user and super
    // property setters skip the call instead.
    send("logThinkingDataEvent", {eventName, toJsonText(dict)});
}

std::string Analytics::getThinkDataDistinctId() {
    NativeValue& object = AnalyitcsInstance();
    // Without a native object the caller gets an empty id, so it must be ready for one.
    if (object.isEmpty()) return {};
    return NativeBridge::current().call(object, "getThinkingDataDistinctId").asString();
}

void Analytics::SetThinkVistorID(const std::string& vistorName) {
    if (vistorName.empty()) return;
    send("setThinkingDataVisitorID", {vistorName});
}

void Analytics::SetThinkLoginID(const std::string& loginID) {
    if (loginID.empty()) return;
    send("setThinkingDataUserID", {loginID});
}

void Analytics::SetThinkLogout() {
    send("setThinkingDataLogout");
}

void Analytics::SetThinkSuperProperties(const PropertyMap* dict) {
    // A null map is dropped here, but an empty one is still sent, as the JSON text of an empty
    // map.
    if (!dict) return;
    send("setThinkingDataUserSuperProperty", {toJsonText(dict)});
}

void Analytics::UnsetThinkProperties(const std::string& propertiesName) {
    if (propertiesName.empty()) return;
    send("unSetThinkingDataUserSuperProperty", {propertiesName});
}

void Analytics::SetThinkTimeTrackEvent(const std::string& timeEventName) {
    if (timeEventName.empty()) return;
    send("logThinkingDataTimeEvent", {timeEventName});
}

void Analytics::SetThinkUser(const PropertyMap* dict) {
    if (!dict) return;
    send("setThinkingDataUserProperty", {toJsonText(dict)});
}

void Analytics::SetThinkUserOnce(const PropertyMap* dict) {
    if (!dict) return;
    send("setThinkingDataUserOnce", {toJsonText(dict)});
}

void Analytics::SetThinkUserAdd(const PropertyMap* dict) {
    if (!dict) return;
    send("setThinkingDataUserAdd", {toJsonText(dict)});
}

void Analytics::DeleteThinkUser() {
    send("deleteThinkingDataUser");
}

} // namespace OrbSDK
