/*
 * Forwards operations by method name to the Android host activity through the native bridge. The
 * activity and context handles are kept in function-local statics, and takenFrom records which
 * bridge they came from. Forwarded calls pass through onActivity, which fetches the handles again
 * if the bridge has changed since.
 */
#include "monetisation/AndroidNativeCode.h"

#include "core/CommonUtils.h"
#include "platform/core/Log.h"
#include "platform/native/NativeBridge.h"

#include <cstdint>

using engine::NativeBridge;
using engine::NativeValue;

namespace {
// The serial of the bridge the activity and context were taken from (0: none yet).
std::uint64_t takenFrom = 0;

// Compares serials: when a bridge with serial 2 replaces one with serial 1, the next call fetches
// both handles again, while further calls on the same bridge fetch nothing.
void take() {
    NativeBridge& bridge = NativeBridge::current();
    if (takenFrom == bridge.serial()) return;
    takenFrom = bridge.serial();
    AndroidNativeCode::activity() = bridge.hostActivity();
    AndroidNativeCode::context() = bridge.applicationContext();
}

NativeValue onActivity(const char* method, const NativeBridge::Args& args = {}) {
    take();
    return NativeBridge::current().call(AndroidNativeCode::activity(), method, args);
}
} // namespace

NativeValue& AndroidNativeCode::activity() {
    static NativeValue a;
    return a;
}

NativeValue& AndroidNativeCode::context() {
    static NativeValue c;
    return c;
}

void AndroidNativeCode::WeChatLogin() {
    onActivity("WechatLogin");
}
void AndroidNativeCode::QQLogin() {
    onActivity("qqLogin");
}
void AndroidNativeCode::DouYinLogin() {
    onActivity("DouYinLogin");
}
void AndroidNativeCode::lauchShop() {
    onActivity("startAppShop");
}

int AndroidNativeCode::GetVersionCode() {
    // Needed although onActivity does the same: the argument list is built from context() before
    // onActivity runs, so a first call would otherwise pass an unfilled handle.
    take();
    return onActivity("getVersionCode", {context()}).asInt();
}

std::string AndroidNativeCode::getPackageName() {
    return onActivity("getPackageName").asString();
}

void AndroidNativeCode::PermissionGranted() {
    engine::Log::line("PermissionGranted");
    onActivity("onPermissionGranted");
}

void AndroidNativeCode::SetChannel(const std::string& channel) {
    engine::Log::line("热云归因信息回传 channel ===> " + channel);
    onActivity("setChannel", {channel});
}

void AndroidNativeCode::XunwuXiaoMiAgree() {
    if (CommonUtils::getChannelName() != "Xiaomi") return;
    engine::Log::line("Xiao mi agree");
    onActivity("onUserAgreed");
}
