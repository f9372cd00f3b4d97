/*
 * Calls static methods of one native class through the current bridge. Each call passes an Android
 * context first: the host activity for the channel name, the application context for the version
 * code and the vibration.
 */
#include "core/CommonUtils.h"

#include "platform/native/NativeBridge.h"

using engine::NativeBridge;

std::string CommonUtils::getChannelName() {
    auto& bridge = NativeBridge::current();
    return bridge.callStatic(className, "getChannelName", {bridge.hostActivity(), "CHANNEL_NAME"}).asString();
}

int CommonUtils::getVersionCode() {
    auto& bridge = NativeBridge::current();
    return bridge.callStatic(className, "getVersionCode", {bridge.applicationContext()}).asInt();
}

void CommonUtils::vibrator(int64_t milliseconds) {
    auto& bridge = NativeBridge::current();
    bridge.callStatic(className, "vibrator", {bridge.applicationContext(), milliseconds});
}
