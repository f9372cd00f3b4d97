/*
 * Checks the desktop bridge that answers calls addressed by class and method name, as the phone's
 * native side would. Arguments and results travel boxed as NativeValue, and the answers come from
 * injected values, from handlers a test registers, or from nothing at all, which gives an empty
 * value. Analytics calls leave their trace in a file and other effects in the log, so the fixture
 * gives each test its own data folder and a log sink. The bridge serials and the unboxing rules
 * need neither and are tested without the fixture.
 */
#include "platform/native/DesktopNative.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

namespace fs = std::filesystem;

class DesktopNativeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("MIRA_TEST_TMP");
        savedData = Paths::persistentDataPath();
        // The process id keeps test processes running side by side out of each other's folder.
        // What an earlier process with the same id left is removed next; the folder is not created
        // here, so a test that writes into it directly must create it.
        dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) /
              ("native-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Paths::setPersistentDataPath(dir.string());
        // The lines are copied because the view is only good during the call. The sink holds this
        // fixture, so teardown has to remove it.
        sink = Log::addSink([this](LogLevel, std::string_view s) { lines.emplace_back(s); });
    }
    void TearDown() override {
        Log::removeSink(sink);
        // The data path is shared by the whole process; later tests would otherwise write into the
        // folder deleted below.
        Paths::setPersistentDataPath(savedData);
        fs::remove_all(dir);
    }
    // One JSON document per line. A missing file gives an empty list, while a malformed line
    // throws and fails the test.
    std::vector<nlohmann::json> analyticsLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // Matches a whole log line, not a part of one.
    bool logged(const std::string& text) const {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    // In order: channel, version code, package name and the analytics id, each of which comes back
    // in a test below.
    DesktopNative native{DesktopNative::Values{"moren", 7, "home.mira", "id-1"}};
    fs::path dir;
    std::string savedData;
    std::vector<std::string> lines;
    int sink = 0;
};

TEST_F(DesktopNativeTest, UtilitiesAnswerFromTheInjectedValues) {
    NativeValue activity = native.hostActivity();
    NativeValue context = native.applicationContext();
    ASSERT_TRUE(activity.isObject());
    ASSERT_TRUE(context.isObject());
    EXPECT_EQ(native.call(activity, "getApplicationContext"), context) << "one context per run";

    EXPECT_EQ(native.callStatic(DesktopNative::kUtilsClass, "getChannelName", {activity, "CHANNEL_NAME"})
                  .asString(),
              "moren");
    // The fallback x is not returned, so an unknown key is answered with a real empty string and
    // not with an empty value.
    EXPECT_EQ(
        native.callStatic(DesktopNative::kUtilsClass, "getChannelName", {activity, "OTHER"}).asString("x"),
        "");
    // The kind is checked apart from the number, since the accessors also convert between number
    // kinds.
    EXPECT_EQ(native.callStatic(DesktopNative::kUtilsClass, "getVersionCode", {context}).kind(),
              NativeValue::Kind::Int);
    EXPECT_EQ(native.callStatic(DesktopNative::kUtilsClass, "getVersionCode", {context}).asInt(), 7);
    EXPECT_EQ(native.call(activity, "getVersionCode", {context}).asInt(), 7);
    EXPECT_EQ(native.call(activity, "getPackageName").asString(), "home.mira");

    // The call returns nothing, so its effect is read from the counter and the log.
    EXPECT_TRUE(native.callStatic(DesktopNative::kUtilsClass, "vibrator", {context, int64_t(1)}).isEmpty());
    EXPECT_EQ(native.vibrationCount(), 1);
    EXPECT_TRUE(logged("NATIVE: vibrate 1 ms"));
}

TEST_F(DesktopNativeTest, ValuesComeFromASettingsFileWithDesktopAsDefaultChannel) {
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read back.
    std::ofstream(dir / "build.json") << R"({"channel": "Xiaomi", "versionCode": 12})";
    auto values = DesktopNative::valuesFromFile((dir / "build.json").string());
    EXPECT_EQ(values.channel, "Xiaomi");
    EXPECT_EQ(values.versionCode, 12);

    std::ofstream(dir / "partial.json") << R"({"versionCode": 3})";
    // A file without a channel and a file that does not exist both end at the default.
    EXPECT_EQ(DesktopNative::valuesFromFile((dir / "partial.json").string()).channel, "desktop");
    EXPECT_EQ(DesktopNative::valuesFromFile((dir / "missing.json").string()).channel, "desktop");
}

TEST_F(DesktopNativeTest, AnalyticsCallsBecomeJsonLinesInTheDataFolder) {
    NativeValue analytics = native.callStatic(DesktopNative::kAnalyticsClass, "instance");
    NativeValue pages = native.callStatic(DesktopNative::kPageAnalyticsClass, "instance");
    ASSERT_TRUE(analytics.isObject());
    EXPECT_EQ(native.callStatic(DesktopNative::kAnalyticsClass, "instance"), analytics) << "one instance";

    native.call(analytics, "logThinkingDataEvent", {"level_start", R"({"level":3})"});
    native.call(analytics, "logAdjustRevenueEvent", {"tok", 0.25, "CNY"});
    native.call(pages, "logTaskEventWithPage", {"home", "task", "start", true, ""});
    native.call(analytics, "initThinkingData", {native.applicationContext(), "appid"});
    EXPECT_EQ(native.call(analytics, "getThinkingDataDistinctId").asString(), "id-1");

    auto got = analyticsLines();
    // Five calls on the two objects, five lines: the getter is recorded as well, the static
    // requests for an instance are not. The assertion stops the test before the indexing below
    // could run past the end.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0]["method"], "logThinkingDataEvent");
    // The payload was passed as text and stays a string with escaped quotes; it is not unfolded
    // into an object.
    EXPECT_EQ(got[0]["args"], nlohmann::json::parse(R"(["level_start", "{\"level\":3}"])"));
    EXPECT_EQ(got[1]["args"][1], 0.25);
    EXPECT_EQ(got[2]["class"], DesktopNative::kPageAnalyticsClass);
    EXPECT_EQ(got[2]["args"][3], true);
    // An object cannot be written as plain JSON, so the line holds its class name under the key
    // object.
    EXPECT_EQ(got[3]["args"][0]["object"], DesktopNative::kContextClass);
}

TEST_F(DesktopNativeTest, RegisteredClassesGetTheirCallsBoxedAndUnknownCallsGetNothing) {
    std::vector<std::string> seen;
    // One handler serves both static and object calls, and isStatic tells them apart. Returning no
    // value means the method is unknown here, which the caller sees as an empty result.
    native.registerClass(
        "com.lumora.ads.AdsManager", [&](const NativeBridge::Call& c) -> std::optional<NativeValue> {
            seen.push_back(std::string(c.method) + (c.isStatic ? "/static" : "/object"));
            if (c.method == "instance") return native.instanceOf(c.className);
            if (c.method == "isRewardReady")
                return NativeValue(c.args.at(0).asString() == "hint" && c.args.at(1).asLong() == 5);
            return std::nullopt;
        });
    NativeValue ads = native.callStatic("com.lumora.ads.AdsManager", "instance");
    EXPECT_TRUE(native.call(ads, "isRewardReady", {"hint", int64_t(5)}).asBool());
    // The fallback is true, so getting false proves that the handler's own answer came through.
    EXPECT_FALSE(native.call(ads, "isRewardReady", {"hint", int64_t(6)}).asBool(true));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"instance/static", "isRewardReady/object", "isRewardReady/object"}));

    // Cleared so that the count covers just the three calls below: an unknown method, an unknown
    // class and a call on an empty value, with one log line each.
    lines.clear();
    EXPECT_TRUE(native.call(ads, "fly").isEmpty());
    EXPECT_TRUE(native.callStatic("com.example.Nothing", "go", {1}).isEmpty());
    EXPECT_TRUE(native.call(NativeValue(), "getPackageName").isEmpty());
    EXPECT_EQ(lines.size(), 3u);
}

// What a caller keeps of a bridge it keeps by serial: every bridge has its own, also one made where an
// ended one lay, so a kept object is never taken for the new bridge's.
TEST(NativeBridgeTest, EveryBridgeHasASerialOfItsOwn) {
    std::vector<std::uint64_t> serials;
    for (int i = 0; i < 3; ++i) {
        NativeBridge::setCurrent(std::make_unique<DesktopNative>(DesktopNative::Values{}));
        serials.push_back(NativeBridge::current().serial());
    }
    // Even with no bridge set, current() returns one, and it must have a serial of its own too.
    NativeBridge::setCurrent(nullptr);
    serials.push_back(NativeBridge::current().serial());
    for (size_t i = 0; i < serials.size(); ++i) {
        EXPECT_NE(serials[i], 0u);
        // Compares each serial with the ones before it, which covers all six pairs of the four.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(serials[i], serials[j]) << i << " and " << j;
    }
}

TEST(NativeValueTest, UnboxingWidensNumbersAndRefusesOtherKinds) {
    EXPECT_EQ(NativeValue(int32_t(4)).asLong(), 4);
    // 2^40 does not fit into 32 bits. The fallback comes back, where plain truncation would have
    // given 0.
    EXPECT_EQ(NativeValue(int64_t(1) << 40).asInt(-1), -1);
    EXPECT_EQ(NativeValue(2.5f).asDouble(), 2.5);
    // Text is not parsed as a number, even when it holds one.
    EXPECT_EQ(NativeValue("7").asInt(-1), -1);
    EXPECT_EQ(NativeValue(true).asString("no"), "no");
    // In C++ a string literal turns into a bool more readily than into a std::string, so its kind
    // is worth pinning down.
    EXPECT_EQ(NativeValue("text").kind(), NativeValue::Kind::String);
    EXPECT_EQ(NativeValue(true).kind(), NativeValue::Kind::Bool);
    EXPECT_EQ(NativeValue().toJson(), nullptr);
}

} // namespace
