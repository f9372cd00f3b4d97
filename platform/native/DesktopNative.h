#pragma once
#include "platform/native/NativeBridge.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class BuildSettings;

// The native SDK's stand-in outside Android. Answers the utilities (channel name, version code,
// vibration, which is logged), the host activity's calls, and records every analytics call as one
// JSON line {"class", "method", "args"} in analytics.jsonl in the persistent data folder. Other SDK
// classes (the ads) plug in with registerClass; any call nobody answers is logged and answered with an
// empty box.
class DesktopNative : public NativeBridge {
public:
    // What the build tells the SDK.
    struct Values {
        std::string channel = "desktop";
        int versionCode = 1;
        std::string packageName;
        std::string distinctId = "desktop";
    };
    // Answers one call of its class: a value, or nothing when it does not know the method.
    using ClassHandler = std::function<std::optional<NativeValue>(const Call& call)>;

    static constexpr std::string_view kUtilsClass = "com.lumora.tools.CommonUtils";
    static constexpr std::string_view kAnalyticsClass = "com.lumora.analytics.Analytics";
    static constexpr std::string_view kPageAnalyticsClass = "com.lumora.analytics.thinking.ThinkingManager";
    static constexpr std::string_view kActivityClass = "android.app.Activity";
    static constexpr std::string_view kContextClass = "android.content.Context";

    // Values from the build settings ("channel", "versionCode", "packageName").
    DesktopNative();
    explicit DesktopNative(Values values);
    // Values from a JSON settings file with those keys; the defaults when it cannot be read (logged).
    static Values valuesFromFile(const std::string& path);
    static Values valuesFrom(const BuildSettings& settings);

    NativeValue callStatic(std::string_view className, std::string_view method,
                           const Args& args = {}) override;
    NativeValue call(const NativeValue& object, std::string_view method, const Args& args = {}) override;
    NativeValue hostActivity() override;

    // Routes every call of className (static ones, and instance calls on the object its static
    // "instance" returns) to handler. Replaces a built-in answer for that class.
    void registerClass(std::string className, ClassHandler handler);
    // The service object of a class, as its static "instance" returns it.
    NativeValue instanceOf(std::string_view className);

    const Values& values() const { return values_; }
    Values& values() { return values_; }
    int vibrationCount() const { return vibrations_; }

private:
    NativeValue dispatch(const Call& call);
    std::optional<NativeValue> answerUtils(const Call& call);
    std::optional<NativeValue> answerActivity(const Call& call);
    void recordAnalytics(const Call& call) const;
    NativeValue unknown(const Call& call) const;

    Values values_;
    std::map<std::string, ClassHandler, std::less<>> handlers_;
    std::map<std::string, uint64_t, std::less<>> instances_;
    uint64_t nextObjectId_ = 1;
    int vibrations_ = 0;
};

} // namespace engine
