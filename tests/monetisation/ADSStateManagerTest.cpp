/*
 * Checks how ad messages from the native side become game events, stored counters and revenue
 * reports. A text posted to the bridge object is delivered in the next frame and raises an event
 * on AdsManager; the monitor passes it on through static callback lists that game code subscribes
 * to. Impression texts are handed straight to impressionCallBack, which updates the settings store
 * and KeyEventReport. The callback lists, the report receiver and the clock source are
 * process-wide, so the fixtures reset them around a test.
 */
#include "AdsFixture.h"

#include "core/SettingKeys.h"
#include "monetisation/IRewardVideoButtonHandler.h"
#include "platform/core/Clock.h"

#include <chrono>

using namespace adstest;
using OrbSDK::AdsManager;
using namespace std::chrono_literals;

namespace {

// A hint button as the reward flow uses it: subscribes before the video, grants on completion, and
// removes both handlers from inside whichever notification comes first.
class FakeButton : public engine::Component, public IRewardVideoButtonHandler {
public:
    RewardType type = RewardType::Scan;
    int granted = 0, closedWithoutReward = 0, notAvailable = 0;
    std::vector<RewardType> heardTypes;

    void press() {
        // The type lives in the shared monitor, not in the subscription, so a later press by
        // another button overwrites it for everyone still waiting.
        ADSStateManager::Instance()->currentADSRewardType = type;
        // Both handlers go in before the availability check and the show call, so no result of the
        // video can arrive before the button listens.
        ADSStateManager::RewardedCompletedCallBack.add(this, &FakeButton::RewardVideoCompleted);
        ADSStateManager::RewardedClosedCallBack.add(this, &FakeButton::RewardVideoClosed);
        AdsManager* ads = AdsManager::Instance();
        if (!ads->IsAvailableRewardVideo()) {
            RewardVideoNotAvailable();
            return;
        }
        ads->ShowRewardVideo(rewardTypeName(type));
    }
    void RewardVideoNotAvailable() override { ++notAvailable; }
    void RewardVideoCompleted(RewardType rewardType) override {
        heardTypes.push_back(rewardType);
        ++granted;
        // Leaving both lists here means the REWARD_CLOSE that follows a completion no longer
        // reaches this button, so one video counts as either granted or closed, not both.
        unsubscribe();
    }
    void RewardVideoClosed(RewardType rewardType) override {
        heardTypes.push_back(rewardType);
        ++closedWithoutReward;
        unsubscribe();
    }

private:
    void unsubscribe() {
        // Removal has to name the same object and method pair as add in press(). It runs while the
        // list is being raised, so the callback lists must tolerate removal from inside a handler.
        ADSStateManager::RewardedCompletedCallBack.remove(this, &FakeButton::RewardVideoCompleted);
        ADSStateManager::RewardedClosedCallBack.remove(this, &FakeButton::RewardVideoClosed);
    }
};

class ADSStateManagerTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // createAdObjects runs a frame, so the monitor has started and Instance() can be taken on
        // the next line.
        ads = createAdObjects();
        monitor = ADSStateManager::Instance();
    }
    FakeButton* button(RewardType type) {
        auto* b = engine::Node::create("Button")->addComponent<FakeButton>();
        b->type = type;
        return b;
    }
    // The native side's messages, delivered in the next frame.
    void nativeSays(std::initializer_list<const char*> texts) {
        // The texts are queued in the given order and delivered in that order by the single
        // frames() call below, so a test can put two messages into one frame.
        for (const char* t : texts)
            engine::NativeMessages::post(AdsManager::nodeName, "Callback", t);
        frames();
    }
    AdsManager* ads = nullptr;
    ADSStateManager* monitor = nullptr;
};

TEST_F(ADSStateManagerTest, CompletionBeforeCloseGrantsAndCloseFirstDoesNot) {
    FakeButton* watched = button(RewardType::Seek);
    watched->press();
    nativeSays({"REWARD_COMPLETE", "REWARD_CLOSE"});
    EXPECT_EQ(watched->granted, 1);
    EXPECT_EQ(watched->closedWithoutReward, 0) << "it left both events on completion";
    EXPECT_EQ(watched->heardTypes, std::vector<RewardType>{RewardType::Seek});

    FakeButton* skipped = button(RewardType::Gift);
    skipped->press();
    // By the time the completion is delivered, the close has already unsubscribed the button, so a
    // late REWARD_COMPLETE grants nothing.
    nativeSays({"REWARD_CLOSE", "REWARD_COMPLETE"});
    EXPECT_EQ(skipped->granted, 0);
    EXPECT_EQ(skipped->closedWithoutReward, 1);
    // Empty lists show that neither button left a handler behind after unsubscribing from inside a
    // notification.
    EXPECT_TRUE(ADSStateManager::RewardedCompletedCallBack.empty());
    EXPECT_TRUE(ADSStateManager::RewardedClosedCallBack.empty());
}

TEST_F(ADSStateManagerTest, TwoWaitingButtonsBothHearTheCompletionWithTheLastSetType) {
    FakeButton* first = button(RewardType::Scan);
    FakeButton* second = button(RewardType::Dynamic);
    first->press();
    // This press changes the shared type from Scan to Dynamic and adds a second pair of handlers.
    // The one completion then reaches both buttons, and the first hears Dynamic although it was
    // pressed for Scan.
    second->press(); // while the first video still runs
    ads_->finish();
    frames();
    EXPECT_EQ(first->granted, 1);
    EXPECT_EQ(second->granted, 1);
    EXPECT_EQ(first->heardTypes, std::vector<RewardType>{RewardType::Dynamic});
    EXPECT_EQ(second->heardTypes, std::vector<RewardType>{RewardType::Dynamic});
}

TEST_F(ADSStateManagerTest, TheDesktopVideoEndToEnd) {
    FakeButton* b = button(RewardType::Scan);
    b->press();
    ASSERT_EQ(ads_->showing(), engine::DesktopAds::Kind::RewardVideo);
    EXPECT_EQ(ads_->scene(), "Scan");
    // Advancing by the full length lets the video finish by itself, which counts as a completion;
    // the frame after it delivers the message.
    ads_->advance(engine::DesktopAds::kRewardVideoSeconds);
    frames();
    EXPECT_EQ(b->granted, 1);

    FakeButton* early = button(RewardType::Scan);
    early->press();
    // One second is short of the full length, so closing now is an interruption and no reward is
    // granted.
    ads_->advance(1.0);
    ads_->close();
    frames();
    EXPECT_EQ(early->granted, 0);
    EXPECT_EQ(early->closedWithoutReward, 1);
    EXPECT_TRUE(logged("激励观看打断"));
}

TEST_F(ADSStateManagerTest, InterstitialCloseAndBannerImpressionReachTheGame) {
    std::vector<InterstitialType> closed;
    int banners = 0;
    // The lambdas capture locals by reference, which is sound only because the fixture empties the
    // static lists in TearDown before another test can raise them.
    ADSStateManager::InterstitialClosedCallBack.add([&](InterstitialType t) { closed.push_back(t); });
    ADSStateManager::BannerShewCallBack.add([&] { ++banners; });
    // The close message carries no type. The monitor hands out whatever currentInterType holds, so
    // it must be set before the message is delivered.
    monitor->currentInterType = InterstitialType::Complete;
    nativeSays({"INTERSTITIAL_OPEN", "INTERSTITIAL_CLOSE", "BANNER_IMPRESSION"});
    EXPECT_EQ(closed, std::vector<InterstitialType>{InterstitialType::Complete});
    EXPECT_EQ(banners, 1);
    EXPECT_TRUE(logged("插屏广告打开"));
    EXPECT_TRUE(logged("插屏广告关闭"));
}

TEST_F(ADSStateManagerTest, ASecondMonitorDestroysItsOwnNode) {
    engine::Node* extra = engine::Node::create("SecondMonitor");
    extra->addComponent<ADSStateManager>();
    // The extra monitor gives way to the existing instance, and its whole node goes with it. The
    // frame lets the destruction take effect before the lookup.
    frames();
    EXPECT_EQ(ADSStateManager::Instance(), monitor);
    EXPECT_EQ(engine().findNode("SecondMonitor"), nullptr);
}

// The channel is set when the object under "info" has a result of exactly "non_organic" and a
// spreadname that is not empty. Other capitals, fields at the top level and text that is not JSON
// are ignored without an error.
TEST_F(ADSStateManagerTest, OnlyANonOrganicAttributionWithASpreadNameSetsTheChannel) {
    struct Case {
        const char* text;
        bool sets;
    } cases[] = {
        {R"({"info":{"result":"non_organic","spreadname":"Taptap"}})", true},
        {R"({"info":{"result":"organic","spreadname":"Taptap"}})", false},
        {R"({"info":{"result":"non_organic","spreadname":""}})", false},
        {R"({"info":{"result":"Non_Organic","spreadname":"Taptap"}})", false},
        {R"({"result":"non_organic","spreadname":"Taptap"})", false},
        {"not json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Calls recorded for the previous case would otherwise be counted again in this one.
        native_->calls.clear();
        engine::NativeMessages::post(AdsManager::nodeName, "ReyunAttributionCallback", c.text);
        frames();
        auto calls = native_->argsOf("setChannel");
        ASSERT_EQ(calls.size(), c.sets ? 1u : 0u);
        if (c.sets) {
            EXPECT_EQ(calls[0], nlohmann::json::array({"Taptap"}));
        }
    }
    EXPECT_TRUE(logged("热云归因信息回传 =====>"));
}

// Adds a recording report receiver and a pinned clock, so that sums, counts and time limits can be
// checked exactly.
class ImpressionTest : public ADSStateManagerTest {
protected:
    void SetUp() override {
        ADSStateManagerTest::SetUp();
        KeyEventReport::setReceiver([this](const std::string& name, double num, int divide) {
            reports.push_back({name, num, divide});
        });
        // The source reads now_ on each call, so a test that changed now_ would move the clock.
        engine::Clock::setSource([this] { return now_; });
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they must be taken out before it is destroyed.
        engine::Clock::setSource({});
        KeyEventReport::setReceiver(nullptr);
        ADSStateManagerTest::TearDown();
    }
    // The stored form of a time this long before the pinned now.
    std::string stamp(std::chrono::seconds ago) const { return engine::Clock::format(now_ - ago); }
    struct Report {
        std::string name;
        double num;
        int divide;
    };
    std::vector<Report> reports;
    // Away from any change of daylight saving, so a day is 24 hours of the wall clock.
    engine::Clock::TimePoint now_ = engine::Clock::parse("2026-06-15 12:00:00").value();
};

// The ecpm may be text or a number: 12.5 + 7.5 gives a reward sum of 20 over 2 impressions. The
// banner adds to no counter checked here and sends no report, hence three reports for four calls.
TEST_F(ImpressionTest, CountersAndSumsPerKindWithoutFirstDayRevenue) {
    auto& s = engine::Settings::current();
    monitor->impressionCallBack(R"({"adtype":"reward","ecpm":"12.5"})");
    monitor->impressionCallBack(R"({"adtype":"reward","ecpm":7.5})");
    monitor->impressionCallBack(R"({"adtype":"inter","ecpm":"4"})");
    monitor->impressionCallBack(R"({"adtype":"banner","ecpm":"9"})");
    EXPECT_EQ(s.get(SettingKeys::rewardIndex), 2);
    EXPECT_FLOAT_EQ(s.get(SettingKeys::rewardtotalEcpm), 20.0f);
    EXPECT_EQ(s.get(SettingKeys::interIndex), 1);
    EXPECT_FLOAT_EQ(s.get(SettingKeys::totalEcpm), 4.0f);
    EXPECT_FALSE(s.hasKey(SettingKeys::ltv0)) << "no LTV0_Time stored";
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[1].name, "reward_ecpm");
    // The report carries the running sum with the running count as divide, not the single value
    // 7.5 of this impression.
    EXPECT_DOUBLE_EQ(reports[1].num, 20.0);
    EXPECT_EQ(reports[1].divide, 2);
    EXPECT_EQ(reports[2].name, "inter_ecpm");
    EXPECT_TRUE(logged("rewardecpm ecpm: 12.5"));
    EXPECT_TRUE(logged("inter ecpm: 4"));
}

TEST_F(ImpressionTest, FirstDayRevenueOnlyWithinADayOfTheStoredTime) {
    auto& s = engine::Settings::current();
    s.set(SettingKeys::LTV0_Time, stamp(1h));
    monitor->impressionCallBack(R"({"adtype":"inter","ecpm":"10"})");
    EXPECT_NEAR(s.get(SettingKeys::ltv0), 6.5f, 1e-4) << "10 / 1000 * 6.5 * 100";
    ASSERT_GE(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "ltv_0");
    // The report carries 10 / 1000 = 0.01, while the stored value is additionally scaled by 6.5
    // and 100. It comes ahead of the interstitial's own report.
    EXPECT_NEAR(reports[0].num, 0.01, 1e-6);
    EXPECT_EQ(reports[0].divide, -1);

    // 90000 seconds are 25 hours, so the first day is over: ltv0 keeps its 6.5 while the
    // interstitial counter still goes on to 2.
    s.set(SettingKeys::LTV0_Time, stamp(90000s));
    monitor->impressionCallBack(R"({"adtype":"inter","ecpm":"10"})");
    EXPECT_NEAR(s.get(SettingKeys::ltv0), 6.5f, 1e-4) << "more than a day ago";
    EXPECT_EQ(s.get(SettingKeys::interIndex), 2);
}

// The limit is inclusive: exactly 24 hours still counts and one second more does not. A "T"
// between date and time is accepted, while an impossible date such as 31 February, or text that is
// no time, counts as no first day.
TEST_F(ImpressionTest, TheFirstDayEndsTwentyFourHoursAfterTheStoredTime) {
    struct Case {
        std::string stored;
        bool counts;
    } cases[] = {
        {stamp(0s), true},
        {stamp(24h), true},
        {stamp(24h + 1s), false},
        {stamp(-1h), true}, // a stored time ahead of the clock still is the first day
        {"2026-06-15T02:30:00", true},
        {"2026-06-14T11:59:59", false},
        {"2026-02-31 12:00:00", false},
        {"yesterday", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto& s = engine::Settings::current();
        // Revenue accumulates in ltv0, so without this reset a second counting case would read 13
        // instead of 6.5.
        s.set(SettingKeys::ltv0, 0.0f);
        s.set(SettingKeys::LTV0_Time, c.stored);
        monitor->impressionCallBack(R"({"adtype":"inter","ecpm":"10"})");
        EXPECT_NEAR(s.get(SettingKeys::ltv0), c.counts ? 6.5f : 0.0f, 1e-4);
    }
}

// Type and a numeric ecpm are both required before anything is written, so a half-filled report
// leaves neither a counter nor a report behind. An array instead of an object is ignored as well.
TEST_F(ImpressionTest, AReportWithoutTypeOrEcpmStoresNothing) {
    for (const char* text :
         {R"({"ecpm":"3"})", R"({"adtype":"inter"})", R"({"adtype":"inter","ecpm":"x"})", "[]"})
        monitor->impressionCallBack(text);
    EXPECT_FALSE(engine::Settings::current().hasKey(SettingKeys::interIndex));
    EXPECT_TRUE(reports.empty());
}

TEST_F(ImpressionTest, TheDesktopImpressionReportFeedsTheCounters) {
    monitor->impressionCallBack("{}");
    // Connects the bridge to the monitor by hand. The final count of 1 comes from the shown
    // interstitial alone, as the empty object before it stores nothing.
    ads->onImpressionDataCallback = [this](const std::string& data) { monitor->impressionCallBack(data); };
    ads->ShowInterstitial("inter");
    frames();
    EXPECT_EQ(engine::Settings::current().get(SettingKeys::interIndex), 1);
}

} // namespace
