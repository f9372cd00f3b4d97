#pragma once
#include <cstdint>
#include <string>

// The SDK's device utilities (static methods of its utility class).
class CommonUtils {
public:
    static constexpr const char* className = "com.lumora.tools.CommonUtils";
    // The distribution channel name, asked with the key "CHANNEL_NAME".
    static std::string getChannelName();
    // The application's integer version code.
    static int getVersionCode();
    static void vibrator(int64_t milliseconds);
};
