/*
 * Answers calls meant for native classes with values held in memory. callStatic and call both
 * build a Call and pass it to dispatch, which tries a registered handler first and then the
 * built-in answers by class name. Objects are just a class name with a number from instanceOf, so
 * an instance call finds its way by the name stored in its object. Unanswered calls end in
 * unknown, which warns and returns an empty value, so the caller carries on.
 */
#include "platform/native/DesktopNative.h"

#include "platform/core/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

constexpr const char* kTag = "NATIVE";

// Writes a dot for static calls and a hash for instance calls, so the log shows which kind was
// missed.
std::string describe(const NativeBridge::Call& call) {
    return std::string(call.className) + (call.isStatic ? "." : "#") + std::string(call.method);
}

bool isAnalytics(std::string_view className) {
    return className == DesktopNative::kAnalyticsClass || className == DesktopNative::kPageAnalyticsClass;
}

} // namespace

DesktopNative::DesktopNative() : DesktopNative(valuesFrom(BuildSettings::instance())) {}

DesktopNative::DesktopNative(Values values) : values_(std::move(values)) {}

// Passes each default as the fallback for its key. distinctId is not read from the settings and
// keeps its default.
DesktopNative::Values DesktopNative::valuesFrom(const BuildSettings& settings) {
    Values v;
    v.channel = settings.string("channel", v.channel);
    v.versionCode = settings.integer("versionCode", v.versionCode);
    v.packageName = settings.string("packageName", v.packageName);
    return v;
}

DesktopNative::Values DesktopNative::valuesFromFile(const std::string& path) {
    // Loads into its own settings object, so the shared BuildSettings instance is not changed.
    BuildSettings settings;
    if (!settings.loadFile(path)) return Values{};
    return valuesFrom(settings);
}

void DesktopNative::registerClass(std::string className, ClassHandler handler) {
    // A second registration for the same class replaces the first.
    handlers_[std::move(className)] = std::move(handler);
}

// Creates the object on first request and returns the same id for that class from then on. Ids
// start at 1, because call treats 0 as no object.
NativeValue DesktopNative::instanceOf(std::string_view className) {
    auto it = instances_.find(className);
    if (it == instances_.end()) it = instances_.emplace(std::string(className), nextObjectId_++).first;
    return NativeValue::Object{it->first, it->second};
}

NativeValue DesktopNative::hostActivity() {
    return instanceOf(kActivityClass);
}

NativeValue DesktopNative::callStatic(std::string_view className, std::string_view method, const Args& args) {
    return dispatch(Call{className, method, args, true, {}});
}

NativeValue DesktopNative::call(const NativeValue& object, std::string_view method, const Args& args) {
    NativeValue::Object target = object.asObject();
    // Catches calls on an empty value, such as the result of an earlier call that went unanswered.
    if (target.id == 0) {
        Log::warning(kTag, "call " + std::string(method) + " on no object; get it from \"instance\" first");
        return {};
    }
    return dispatch(Call{target.className, method, args, false, target});
}

NativeValue DesktopNative::dispatch(const Call& call) {
    // A registered handler has the final word for its class: if it returns nothing, the call is
    // unknown and the built-in answers are not tried.
    if (auto it = handlers_.find(call.className); it != handlers_.end()) {
        if (auto answer = it->second(call)) return *answer;
        return unknown(call);
    }
    if (call.className == kUtilsClass) {
        if (auto answer = answerUtils(call)) return *answer;
    } else if (call.className == kActivityClass) {
        if (auto answer = answerActivity(call)) return *answer;
    } else if (isAnalytics(call.className)) {
        // Fetching the service object is not an event, so it is answered before anything is
        // recorded.
        if (call.isStatic && call.method == "instance") return instanceOf(call.className);
        if (!call.isStatic) {
            // Instance calls are recorded whatever their name, so new analytics methods need no
            // change here. Only the id query returns a value.
            recordAnalytics(call);
            if (call.method == "getThinkingDataDistinctId") return values_.distinctId;
            return {};
        }
    }
    return unknown(call);
}

std::optional<NativeValue> DesktopNative::answerUtils(const Call& call) {
    if (!call.isStatic) return std::nullopt;
    if (call.method == "getChannelName") {
        // The key is the second argument; a call with fewer arguments gets an empty key and so
        // takes the warning path.
        std::string key = call.args.size() > 1 ? call.args[1].asString() : std::string();
        if (key != "CHANNEL_NAME") {
            Log::warning(kTag, "getChannelName knows only the key CHANNEL_NAME, not \"" + key + "\"");
            // Returns an empty string rather than nullopt, so the call is not also logged as
            // unknown.
            return NativeValue(std::string());
        }
        return NativeValue(values_.channel);
    }
    if (call.method == "getVersionCode") return NativeValue(int32_t(values_.versionCode));
    // Counts and logs the request; a missing duration is logged as 0 ms.
    if (call.method == "vibrator") {
        int64_t ms = call.args.size() > 1 ? call.args[1].asLong() : 0;
        ++vibrations_;
        Log::info(kTag, "vibrate " + std::to_string(ms) + " ms");
        return NativeValue();
    }
    return std::nullopt;
}

// Answers instance calls on the activity object only; a static call on that class ends up as
// unknown.
std::optional<NativeValue> DesktopNative::answerActivity(const Call& call) {
    if (call.isStatic) return std::nullopt;
    const auto& m = call.method;
    if (m == "getApplicationContext") return instanceOf(kContextClass);
    if (m == "getVersionCode") return NativeValue(int32_t(values_.versionCode));
    if (m == "getPackageName") return NativeValue(values_.packageName);
    if (m == "setChannel") {
        Log::info(kTag, "setChannel " + (call.args.empty() ? std::string() : call.args[0].asString()));
        return NativeValue();
    }
    if (m == "WechatLogin" || m == "qqLogin" || m == "DouYinLogin" || m == "startAppShop" ||
        m == "onUserAgreed" || m == "onPermissionGranted") {
        Log::info(kTag, std::string(m));
        return NativeValue();
    }
    return std::nullopt;
}

// Opens the file for appending on each call and closes it on return, so earlier lines are kept and
// each record is handed over before the next call.
void DesktopNative::recordAnalytics(const Call& call) const {
    nlohmann::ordered_json line;
    line["class"] = call.className;
    line["method"] = call.method;
    nlohmann::json args = nlohmann::json::array();
    for (const auto& a : call.args)
        args.push_back(a.toJson());
    // The arguments are collected in a plain array and converted, because the line itself uses the
    // ordered type to keep class, method, args in that order.
    line["args"] = nlohmann::ordered_json(args);
    auto path = std::filesystem::path(Paths::persistentDataPath()) / "analytics.jsonl";
    std::ofstream out(path, std::ios::app);
    // A record that cannot be written is dropped with a warning; the analytics call itself still
    // gets its answer.
    if (!out) {
        Log::warning(kTag, "cannot append to " + path.string() + "; check the data folder");
        return;
    }
    // Indent -1 keeps the record on one line, and line breaks inside strings are escaped, so each
    // line of the file is one whole record. The replace handler substitutes invalid UTF-8, where
    // the default would throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

NativeValue DesktopNative::unknown(const Call& call) const {
    Log::warning(kTag, "no desktop answer for " + describe(call) + " (" + std::to_string(call.args.size()) +
                           " args); answered with nothing");
    return {};
}

} // namespace engine
