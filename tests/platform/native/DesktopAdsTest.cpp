#include "platform/native/DesktopAds.h"

#include "platform/core/Node.h"
#include "platform/native/DesktopNative.h"
#include "platform/native/MessageReceiver.h"
#include "platform/native/NativeMessages.h"
#include "support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace engine;
using Availability = DesktopAds::Availability;

namespace {

// The ad bridge object as the stand-in sees it: a node that records what reaches it.
class DesktopAdsTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The message queue is reached through static functions and outlives a single test, so
        // leftovers are dropped before delivery is hooked into this engine.
        NativeMessages::clear();
        NativeMessages::install(engine());
        auto* receiver = Node::create("AdsManager")->addComponent<MessageReceiver>();
        receiver->listen("Callback", [this](const std::string& t) { heard.push_back(t); });
        // The marker in heard fixes the impression's place among the other messages; its JSON is
        // kept apart so that the fields can be checked.
        receiver->listen("ImpressionCallback", [this](const std::string& t) {
            heard.push_back("impression");
            impressions.push_back(nlohmann::json::parse(t));
        });
        ads = DesktopAds::plugInto(native, Availability::Ready);
        adObject = native.callStatic(DesktopAds::kAdsClass, "instance");
    }
    void TearDown() override {
        // Comes after the engine's teardown, so messages posted while nodes go away are dropped
        // too.
        EngineTest::TearDown();
        NativeMessages::clear();
    }
    NativeValue ask(const char* method, const std::string& scene = {}) {
        // The activity is always the first argument. The scene follows only if given:
        // hasRewardVideo gets one argument, showRewardVideo with Seek gets two.
        NativeBridge::Args args{native.hostActivity()};
        if (!scene.empty()) args.push_back(scene);
        return native.call(adObject, method, args);
    }
    // What the native side posted since the last call, delivered.
    std::vector<std::string> posted() {
        frames();
        // Leaves heard empty, so the next call reports only newer messages.
        return std::exchange(heard, {});
    }

    DesktopNative native{DesktopNative::Values{}};
    std::shared_ptr<DesktopAds> ads;
    NativeValue adObject;
    std::vector<std::string> heard;
    std::vector<nlohmann::json> impressions;
};

using Messages = std::vector<std::string>;

TEST_F(DesktopAdsTest, AvailabilityAnswersAtOnce) {
    struct Case {
        const char* option;
        // With fail an ad still counts as available; the failure appears only when it is shown.
        bool available;
    } cases[] = {{"ready", true}, {"none", false}, {"fail", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        auto availability = DesktopAds::parseAvailability(c.option);
        ASSERT_TRUE(availability.has_value());
        ads->setAvailability(*availability);
        EXPECT_EQ(ask("hasRewardVideo"), NativeValue(c.available));
        EXPECT_EQ(ask("hasInterstitial"), NativeValue(c.available));
    }
    // Option names are case-sensitive, and an unknown one gives no value instead of a default.
    EXPECT_FALSE(DesktopAds::parseAvailability("Ready").has_value());
    EXPECT_EQ(ask("hasNative"), NativeValue(false));
}

TEST_F(DesktopAdsTest, AVideoWatchedToTheEndCompletesBeforeItCloses) {
    ask("showRewardVideo", "Seek");
    EXPECT_EQ(ads->showing(), DesktopAds::Kind::RewardVideo);
    EXPECT_EQ(ads->scene(), "Seek");
    EXPECT_EQ(posted(), (Messages{"REWARD_OPEN", "impression"}));
    EXPECT_EQ(impressions.at(0)["adtype"], "reward");
    EXPECT_TRUE(impressions.at(0)["ecpm"].is_number());

    ads->advance(DesktopAds::kRewardVideoSeconds - 0.5);
    EXPECT_EQ(posted(), Messages{});
    // Frames have run since the video opened, yet exactly half a second is left: engine time does
    // not age the ad.
    EXPECT_DOUBLE_EQ(ads->secondsLeft(), 0.5);
    ads->advance(0.5);
    EXPECT_EQ(ads->showing(), DesktopAds::Kind::None);
    EXPECT_EQ(posted(), (Messages{"REWARD_COMPLETE", "REWARD_CLOSE"}));

    ask("showRewardVideo", "Scan");
    posted();
    // Finishing by hand gives the same two messages as letting the time run out, with the
    // completion first.
    EXPECT_TRUE(ads->finish());
    EXPECT_EQ(posted(), (Messages{"REWARD_COMPLETE", "REWARD_CLOSE"}));
}

TEST_F(DesktopAdsTest, AVideoClosedEarlyOnlyCloses) {
    ask("showRewardVideo", "Gift");
    posted();
    ads->advance(2.9);
    EXPECT_TRUE(ads->close());
    EXPECT_EQ(posted(), Messages{"REWARD_CLOSE"});
    // The return value tells whether an ad was there to act on, and a second close posts nothing.
    EXPECT_FALSE(ads->close()) << "nothing shown any more";
    EXPECT_FALSE(ads->finish());
}

TEST_F(DesktopAdsTest, AnInterstitialOpensAndCloses) {
    ask("showInterstitial", "inter");
    EXPECT_EQ(posted(), (Messages{"INTERSTITIAL_OPEN", "impression"}));
    EXPECT_EQ(impressions.at(0)["adtype"], "inter");
    // An interstitial has no completion message, so running its full time and closing it early
    // look the same to the game.
    ads->advance(DesktopAds::kInterstitialSeconds);
    EXPECT_EQ(posted(), Messages{"INTERSTITIAL_CLOSE"});

    ask("showInterstitial", "inter");
    posted();
    ads->close();
    EXPECT_EQ(posted(), Messages{"INTERSTITIAL_CLOSE"});
    EXPECT_EQ(ads->impressionCount(), 2);
}

TEST_F(DesktopAdsTest, FailingAndBusyShowsReportAPlayError) {
    ads->setAvailability(Availability::Fail);
    ask("showRewardVideo", "Scan");
    EXPECT_EQ(ads->showing(), DesktopAds::Kind::None);
    EXPECT_EQ(posted(), Messages{"REWARD_PLAY_ERROR"});
    ask("showInterstitial", "inter");
    EXPECT_EQ(posted(), Messages{"INTERSTITIAL_FAILED"});

    ads->setAvailability(Availability::Ready);
    ask("showRewardVideo", "Scan");
    posted();
    // The refused request leaves the running video alone: the scene stays Scan and no second
    // impression is counted.
    ask("showRewardVideo", "Seek");
    EXPECT_EQ(posted(), Messages{"REWARD_PLAY_ERROR"}) << "one video at a time";
    EXPECT_EQ(ads->scene(), "Scan");
    EXPECT_EQ(ads->impressionCount(), 1);
}

TEST_F(DesktopAdsTest, TheServiceObjectAnswersInitAndLoads) {
    EXPECT_TRUE(adObject.isObject());
    EXPECT_EQ(native.instanceOf(DesktopAds::kAdsClass), adObject);
    ask("initAds");
    ask("loadRewardedAd");
    EXPECT_EQ(posted(), (Messages{"INIT_SUCCEED", "REWARD_LOADED"}));
    ads->setAvailability(Availability::None);
    // A failed load reports the same message as the failed show above.
    ask("loadInterstitialAd");
    EXPECT_EQ(posted(), Messages{"INTERSTITIAL_FAILED"});
    EXPECT_TRUE(native.call(adObject, "noSuchMethod").isEmpty());
}

} // namespace
