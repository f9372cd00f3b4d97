/*
 * The activity and context handles are shared static storage, unfilled until a first call takes
 * them from the native bridge; after a change of bridge the next call takes them anew.
 */
#pragma once
#include "platform/native/NativeValue.h"

#include <string>

// Calls on the host activity.
class AndroidNativeCode {
public:
    static engine::NativeValue& activity();
    static engine::NativeValue& context();

    static void WeChatLogin();
    static void QQLogin();
    static void DouYinLogin();
    static void lauchShop();
    static int GetVersionCode();
    static std::string getPackageName();
    static void PermissionGranted();
    static void SetChannel(const std::string& channel);
    // Only on the "Xiaomi" channel.
    static void XunwuXiaoMiAgree();
};
