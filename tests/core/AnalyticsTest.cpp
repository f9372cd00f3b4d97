/*
 * Checks which native method an analytics or device call ends in, and with which arguments in
 * which order. RecordingNative takes the platform's place and keeps the calls, and SetUp installs
 * it anew for each test. Calls add up within a test, so a check reads either the only call of a
 * method or a fixed index in its list.
 */
#include "core/Analytics.h"
#include "core/CommonUtils.h"
#include "core/TGAEvent.h"
#include "monetisation/AndroidNativeCode.h"
#include "monetisation/PageEventAnalytics.h"
#include "support/RecordingNative.h"

#include <gtest/gtest.h>

using mira::test::RecordingNative;
using nlohmann::json;
using OrbSDK::Analytics;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { native = &RecordingNative::install(); }
    void TearDown() override { RecordingNative::uninstall(); }
    // The arguments of the only call of method.
    json only(const char* method) {
        // With no call the count check fails and null JSON is returned, so the test goes on to a
        // readable mismatch instead of indexing an empty list.
        auto calls = native->argsOf(method);
        EXPECT_EQ(calls.size(), 1u) << method;
        return calls.empty() ? json() : calls[0];
    }
    RecordingNative* native = nullptr;
};

TEST_F(AnalyticsTest, FacadeEventsAndPropertiesReachTheirNativeMethods) {
    TGAEvent::TrackEvent("level_loadfail");
    EXPECT_EQ(only("logThinkingDataEvent"), json::array({"level_loadfail", "null"}))
        << "no map: the JSON text null";

    OrbSDK::PropertyMap props = OrbSDK::PropertyMap::object();
    props["id"] = "g1-01-kitchen";
    props["sequence"] = 1;
    TGAEvent::TrackEvent("level_start", props);
    // Index 1, because level_loadfail was call 0. The map arrives as one string of JSON text, not
    // as a nested object.
    EXPECT_EQ(native->argsOf("logThinkingDataEvent")[1][1], R"({"id":"g1-01-kitchen","sequence":1})");

    TGAEvent::TrackGuide(2);
    EXPECT_EQ(native->argsOf("logThinkingDataEvent")[2], json::array({"guide_finish", R"({"step":2})"}));
    TGAEvent::TrackUserCumulativeProperty("task_count", 1);
    EXPECT_EQ(only("setThinkingDataUserAdd")[0], R"({"task_count":1})");
    TGAEvent::TrackUserUpdateProperty("level_count", 7);
    TGAEvent::TrackUserUpdateProperty("last_login", std::string("2026-12-23 10:00:00"));
    auto updates = native->argsOf("setThinkingDataUserProperty");
    // An ASSERT, since the next lines index both entries.
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0][0], R"({"level_count":7})");
    EXPECT_EQ(updates[1][0], R"({"last_login":"2026-12-23 10:00:00"})");
    TGAEvent::TrackUserOnceProperty("level_abt", "A");
    EXPECT_EQ(only("setThinkingDataUserOnce")[0], R"({"level_abt":"A"})");
}

TEST_F(AnalyticsTest, EmptyNamesAndMissingMapsSendNothing) {
    Analytics::SetThinkTrackEvent("", nullptr);
    Analytics::LogAdjustEvent("");
    Analytics::LogReYunEvent("");
    Analytics::SetThinkVistorID("");
    Analytics::SetThinkUser(nullptr);
    Analytics::SetThinkUserAdd(nullptr);
    Analytics::SetThinkSuperProperties(nullptr);
    // These two methods may be recorded although nothing is sent, so the loop compares names
    // instead of expecting an empty list.
    for (auto& r : native->calls)
        EXPECT_TRUE(r.method == "instance" || r.method == "getApplicationContext") << r.method;

    // A named event does go through, which shows that the silence above comes from the empty
    // arguments.
    Analytics::LogAdjustEvent("q3k7m2");
    EXPECT_EQ(only("logAdjustEvent"), json::array({"q3k7m2"}));
    // The amount moves from second place to last and "ad" from last to second: t1, 0.5, CNY, ad is
    // recorded as t1, ad, CNY, 0.5.
    Analytics::LogReYunRevenueEvent("t1", 0.5, "CNY", "ad");
    EXPECT_EQ(only("logReYunRevenue"), json::array({"t1", "ad", "CNY", 0.5})) << "the SDK's argument order";
}

TEST_F(AnalyticsTest, PageEventListsGoAsJsonOrTheEmptyText) {
    // An empty list is sent as an empty string, not as [].
    PageEventAnalytics::LogPageViewBeginEventWithPage("home", {});
    EXPECT_EQ(only("logPageViewBeginEventWithPage"), json::array({"home", ""}));
    PageEventAnalytics::LogClickEventWithPage("home", "menu", "play", {"a", "b"});
    EXPECT_EQ(only("logClickEventWithPage"), json::array({"home", "menu", "play", R"(["a","b"])"}));
    PageEventAnalytics::LogTaskEventWithPage("p", "c", "a", true, "raw");
    EXPECT_EQ(only("logTaskEventWithPageAds"), json::array({"p", "c", "a", true, "raw"}));
    PageEventAnalytics::IncreaseInterstitialShowCount();
    // Called for its check of the count; the returned arguments are not needed.
    only("increaseInterstitialShowCount");
}

TEST_F(AnalyticsTest, DeviceCallsAndTheXiaomiAgreement) {
    EXPECT_EQ(CommonUtils::getChannelName(), "desktop");
    AndroidNativeCode::XunwuXiaoMiAgree();
    EXPECT_TRUE(native->argsOf("onUserAgreed").empty()) << "another channel calls nothing";

    engine::DesktopNative::Values xiaomi;
    xiaomi.channel = "Xiaomi";
    // A second install gives another recorder, so native must point at it before calls are read.
    // Through the old pointer the Xiaomi calls would not be found.
    native = &RecordingNative::install(xiaomi);
    AndroidNativeCode::XunwuXiaoMiAgree();
    only("onUserAgreed");
    AndroidNativeCode::SetChannel("Xiaomi");
    EXPECT_EQ(only("setChannel"), json::array({"Xiaomi"}));
    CommonUtils::vibrator(1);
    EXPECT_EQ(native->vibrationCount(), 1);
}

} // namespace
