// Milestone reports against a rule file given here, on a fixed clock; and the launch reports.
#include "AdsFixture.h"

#include "core/SettingKeys.h"
#include "monetisation/KeyEventMgr.h"
#include "monetisation/OMCommonData.h"
#include "platform/core/Clock.h"

#include <chrono>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// The value SetUp gives as the running application's package name, so decoding kRules picks the
// entry with id 42. The entry before it belongs to another application and must be passed over.
constexpr const char* kApp = "com.test.app";

// One package for kApp: window 12 h, four rules in "default".
constexpr const char* kRules = R"([
  {"id": 7, "packageName": "com.other.app", "eventHourTime": 99, "events": {"default": []}},
  {"id": 42, "packageName": "com.test.app", "eventHourTime": 12, "events": {
    "default": [
      {"eventname": "reward_num", "eventoperators": ">=", "eventnum": 3, "limit_num": -1},
      {"eventname": "reward", "eventoperators": ">=", "eventnum": 1, "limit_num": -1},
      {"eventname": "reward_ecpm", "eventoperators": ">", "eventnum": 10, "limit_num": 5},
      {"eventname": "inter_num", "eventoperators": "!=", "eventnum": 1, "limit_num": -1}
    ],
    "Taptap": []}}
])";

class KeyEventMgrTest : public adstest::AdsTest {
protected:
    // The base set-up runs first. The clock source reads now_ at each call rather than a copy, so
    // a test that moved now_ would move the clock too.
    void SetUp() override {
        AdsTest::SetUp();
        native_->values().packageName = kApp;
        Clock::setSource([this] { return now_; });
    }
    // The source holds a pointer to this fixture, so it is cleared before the fixture goes;
    // otherwise a later test asking for the time would read a dead object.
    void TearDown() override {
        Clock::setSource({});
        AdsTest::TearDown();
    }
    // A manager whose first launch was `since` before now, with the rules decoded.
    KeyEventMgr* manager(std::chrono::seconds since) {
        // The start of the window is stored before the manager exists and before a value is
        // reported. With since = 1h it is "2026-12-23 09:00:00".
        Settings::current().set(SettingKeys::KeyEventReqTime, Clock::format(now_ - since));
        auto* mgr = Node::create("KeyEvents")->addComponent<KeyEventMgr>();
        EXPECT_TRUE(mgr->JsonDecoder(kRules));
        return mgr;
    }
    // Counts the recorded calls whose first argument is exactly this event name. The record grows
    // through the whole test, so a loop has to compare with a count taken before its step.
    int triggered(const std::string& event) const {
        int n = 0;
        for (const auto& args : native_->argsOf("logThinkingDataEvent"))
            if (args[0] == event) ++n;
        return n;
    }

    Clock::TimePoint now_ = Clock::parse("2026-12-23 10:00:00").value();
};

TEST_F(KeyEventMgrTest, RulesCompareInTheirWindowAndReportOnce) {
    KeyEventMgr* mgr = manager(1h);
    // ASSERT rather than EXPECT, because the next line reads through the pointer.
    ASSERT_NE(mgr->curPackage, nullptr);
    EXPECT_EQ(mgr->curPackage->id, 42);
    EXPECT_EQ(mgr->allEventCount, 4);

    KeyEventReport::KeyEvents("reward_num", 2, -1); // the reporters reach the manager
    EXPECT_EQ(triggered("BaseEventTrigger"), 0);
    KeyEventReport::KeyEvents("reward_num", 3, -1);
    EXPECT_EQ(triggered("BaseEventTrigger"), 1);
    KeyEventReport::KeyEvents("reward_num", 9, -1);
    EXPECT_EQ(triggered("BaseEventTrigger"), 1) << "once per device";
    EXPECT_EQ(Settings::current().get(SettingKeys::KeyEventsName), "|reward_num");
    // 5 meets the rule ">= 1", but the stored "|reward_num" contains "reward". The order of
    // reports therefore matters when one event name is part of another.
    KeyEventReport::KeyEvents("reward", 5, -1);
    EXPECT_EQ(triggered("BaseEventTrigger"), 1) << "a name inside a reported one counts as reported";

    // A divide number other than the rule's is dropped; the rule's divides the value.
    KeyEventReport::KeyEvents("reward_ecpm", 100, 4);
    EXPECT_EQ(triggered("BaseEventTrigger"), 1);
    // The rule's limit_num is 5, so this value gets past the divide check and is compared as 50 /
    // 5 = 10, which is not above 10. The 60 below gives 12 and is reported.
    KeyEventReport::KeyEvents("reward_ecpm", 50, 5);
    EXPECT_EQ(triggered("BaseEventTrigger"), 1) << "50 / 5 is not above 10";
    KeyEventReport::KeyEvents("reward_ecpm", 60, 5);
    EXPECT_EQ(triggered("BaseEventTrigger"), 2);

    // The rule's operator "!=" is not one the manager knows. Even 2, which does differ from 1,
    // sends nothing; the only trace is the log line checked below.
    KeyEventReport::KeyEvents("inter_num", 1, -1);
    KeyEventReport::KeyEvents("inter_num", 2, -1);
    EXPECT_EQ(triggered("BaseEventTrigger"), 2);
    EXPECT_TRUE(logged("[KeyEvents]:出现未知运算符，请检查配表"));
    // Two of the four counted rules have been reported, so the summary is still held back.
    EXPECT_EQ(triggered("KeyEventTrigger"), 0);
}

// The window is 12 and its end is included: 12 h is compared and 13 h is not. 30 h is 1 day and 6
// hours, and the hours part, 6, lies within the window.
TEST_F(KeyEventMgrTest, TheWindowComparesTheHoursPartOfTheTime) {
    struct Case {
        std::chrono::seconds since;
        bool compared;
    } cases[] = {{1h, true}, {12h, true}, {13h, false}, {30h, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since.count() / 3600);
        // Without this the 12 h case would find reward_num already reported by the 1 h case and
        // send nothing. Each pass also adds a manager beside the earlier ones, yet at most one
        // more report is expected.
        Settings::current().set(SettingKeys::KeyEventsName, "");
        const int before = triggered("BaseEventTrigger");
        manager(c.since);
        KeyEventReport::KeyEvents("reward_num", 3, -1);
        EXPECT_EQ(triggered("BaseEventTrigger") - before, c.compared ? 1 : 0);
    }
}

TEST_F(KeyEventMgrTest, MeetingEveryRuleSendsTheSummary) {
    KeyEventMgr* mgr = manager(2h);
    // With all four rules counted the summary could not come, because the operator of inter_num is
    // not understood. A count of 2 makes the two reports below complete the set.
    mgr->allEventCount = 2; // two of the rules can be met
    KeyEventReport::KeyEvents("reward_num", 3, -1);
    EXPECT_TRUE(native_->argsOf("setTrackingEvent").empty());
    KeyEventReport::KeyEvents("reward_ecpm", 60, 5);
    ASSERT_EQ(triggered("KeyEventTrigger"), 1);
    EXPECT_EQ(native_->argsOf("setTrackingEvent").size(), 1u);
    // Takes the last recorded call, so the summary must be the final event sent. Its second
    // argument is a string holding JSON text, hence the parse.
    auto summary =
        nlohmann::json::parse(native_->argsOf("logThinkingDataEvent").back()[1].get<std::string>());
    EXPECT_EQ(summary["event_id"], 42);
    // The time since the stored launch in minutes: 2 h gives 120.
    EXPECT_EQ(summary["event_duration"], 120);
}

TEST_F(KeyEventMgrTest, NoPackageForThisApplicationDropsEveryReport) {
    // Must come before manager(), which decodes the rules. Decoding still returns true there when
    // no entry matches; only curPackage stays null.
    native_->values().packageName = "com.unknown";
    KeyEventMgr* mgr = manager(1h);
    EXPECT_EQ(mgr->curPackage, nullptr);
    KeyEventReport::KeyEvents("reward_num", 3, -1);
    EXPECT_EQ(triggered("BaseEventTrigger"), 0);
}

// Calendar dates decide, not 24-hour spans. 23:59 the evening before is only 10 h 1 min back yet
// counts as the day after; 01:00 today is the same day, and the 21st is two days back.
TEST_F(KeyEventMgrTest, RetentionIsReportedOnTheDayAfterTheFirstLaunchOnly) {
    BuildSettings::instance().set("adjustTokenRemain1", "r1d2e3");
    struct Case {
        const char* firstOpen;
        int reports;
    } cases[] = {{"2026-12-22 23:59:00", 1}, {"2026-12-21 10:00:00", 0}, {"2026-12-23 01:00:00", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstOpen);
        // Forgets the report of the previous case, which would otherwise silence this one.
        Settings::current().deleteKey(SettingKeys::remain1);
        // Marks the first launch as past. A first launch stores its own time under
        // NewUser_ReqTime, as the next test shows, and would replace the date set here.
        Settings::current().set(SettingKeys::HasTrackFirstOpen, 1);
        Settings::current().set(SettingKeys::NewUser_ReqTime, c.firstOpen);
        const size_t before = native_->argsOf("logAdjustEvent").size();
        // The second launch sees the settings left by the first, so a count of 1 shows that the
        // report is not repeated.
        for (int launch = 0; launch < 2; ++launch) {
            Node::create("Launch")->addComponent<OMCommonData>();
            frames();
        }
        EXPECT_EQ(int(native_->argsOf("logAdjustEvent").size() - before), c.reports) << "once, at most";
    }
}

TEST_F(KeyEventMgrTest, AFirstLaunchStoresItsTimeAndStartsTheServicesInOrder) {
    createAdObjects();
    // Drops the calls recorded while the ad objects were made, so that only the launch counts
    // towards the order.
    native_->calls.clear();
    Node::create("Launch")->addComponent<OMCommonData>();
    frames();
    EXPECT_EQ(Settings::current().get(SettingKeys::NewUser_ReqTime), "2026-12-23 10:00:00");
    EXPECT_EQ(Settings::current().get(SettingKeys::HasTrackFirstOpen), 1);
    std::vector<std::string> order;
    // Keeps just the four start-up calls and folds direct repeats into one. A service called again
    // after another one would still show up and fail the comparison.
    for (const auto& call : native_->calls)
        for (const char* m : {"onPermissionGranted", "initThinkingData", "initReyun", "initAds"})
            if (call.method == m && (order.empty() || order.back() != m)) order.push_back(m);
    EXPECT_EQ(order,
              (std::vector<std::string>{"onPermissionGranted", "initThinkingData", "initReyun", "initAds"}));
}

} // namespace
