/*
 * Checks when an interstitial may be shown and what is reported about it, by running ADController
 * against desktop ads and a recorder of native calls. A request passes the controller's rules on
 * level, levels played and time since the last ad before the native side is asked. Showing one
 * resets the time and the level count, and closing it goes through a handler in ADSStateManager
 * that must remove itself. Time is engine time, so the tests run frames or set lastADSTime back
 * instead of waiting.
 */
#include "AdsFixture.h"

#include "core/SettingKeys.h"
#include "monetisation/ADController.h"

using namespace adstest;
using nlohmann::json;

namespace {

class ADControllerTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        engine::BuildSettings::instance().set("adjustTokenInterstitialRequest", "q3k7m2");
        engine::BuildSettings::instance().set("adjustTokenInterstitialShow", "w8n4p6");
        // The ad objects and the build settings above are in place before the controller exists,
        // so it finds them whenever it first looks.
        createAdObjects();
        controller = engine::Node::create("ADController")->addComponent<ADController>();
        frames();
        // Drops the calls made while starting up, so each test counts only its own.
        native_->calls.clear();
    }
    void playLevel(int level) { engine::Settings::current().set(SettingKeys::HuntPlayLevel, level); }
    // Picks the recorded events of one name. The properties travel as JSON text in the second
    // argument and are parsed here, so comparisons do not depend on key order or spacing.
    std::vector<json> events(const std::string& name) {
        std::vector<json> out;
        for (auto& args : native_->argsOf("logThinkingDataEvent"))
            if (args[0] == name) out.push_back(json::parse(args[1].get<std::string>()));
        return out;
    }
    ADController* controller = nullptr;
};

TEST_F(ADControllerTest, PlacementWithTheDefaultRulesInGameTime) {
    // Defaults: start level 3, one level since the last interstitial, more than 30 s since any ad.
    struct Case {
        const char* name;
        int level;
        double secondsSinceAd;
        int levelsPlayed;
        bool shows;
    } cases[] = {
        {"all rules met", 3, 31, 1, true},
        {"below the start level", 2, 31, 1, false},
        {"within the cool-down", 3, 29.5, 1, false},
        {"no level since the last interstitial", 3, 31, 0, false},
        {"later level, long ago, many levels", 9, 600, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        native_->calls.clear();
        playLevel(c.level);
        // Puts the last ad into the past instead of running the clock; the value may well be
        // negative, as only the difference counts. With a limit of 30 s, 29.5 is refused and 31
        // passes.
        controller->lastADSTime = float(engine().time() - c.secondsSinceAd);
        controller->totalCount = c.levelsPlayed;
        EXPECT_EQ(controller->IsAvailableInterstitial(InterstitialType::Complete), c.shows);
        EXPECT_EQ(events("interstitial_request").size(), c.shows ? 1u : 0u) << "reported only past the rules";
        // The native side is asked for an ad only once the rules have passed, so a refusal costs
        // no native call.
        EXPECT_EQ(native_->argsOf("hasInterstitial").size(), c.shows ? 1u : 0u);
    }
}

TEST_F(ADControllerTest, AnAdOfAnyKindRestartsTheCoolDown) {
    playLevel(3);
    controller->totalCount = 1;
    // Passes the 30 s cool-down, counted from the controller's own start.
    runFor(31);
    ASSERT_TRUE(controller->IsAvailableInterstitial(InterstitialType::Exit));
    ASSERT_EQ(events("interstitial_request").size(), 1u);
    EXPECT_EQ(events("interstitial_request").back(), json({{"position", "exit"}}));
    ASSERT_EQ(native_->argsOf("logAdjustEvent").size(), 1u);
    EXPECT_EQ(native_->argsOf("logAdjustEvent")[0], json::array({"q3k7m2"}));

    // A rewarded video started now, as a hint button records it.
    controller->lastADSTime = float(engine().time());
    // 29 s after the video is still inside the cool-down; the 2 s that follow make it 31.
    runFor(29);
    EXPECT_FALSE(controller->IsAvailableInterstitial(InterstitialType::Exit));
    runFor(2);
    EXPECT_TRUE(controller->IsAvailableInterstitial(InterstitialType::Exit));
}

TEST_F(ADControllerTest, ShowingCountsAndTheCloseIsReportedOnce) {
    playLevel(4);
    controller->totalCount = 2;
    // Moves game time on, so lastADSTime has to be written by the show to match it.
    runFor(1);
    controller->ShowInterstitial("inter", InterstitialType::Complete);
    EXPECT_FLOAT_EQ(controller->lastADSTime, float(engine().time()));
    EXPECT_EQ(controller->totalCount, 0);
    EXPECT_EQ(ADSStateManager::Instance()->currentInterType, InterstitialType::Complete);
    EXPECT_EQ(engine::Settings::current().get(SettingKeys::inter_num), 1);
    ASSERT_EQ(native_->argsOf("showInterstitial").size(), 1u);
    EXPECT_EQ(native_->argsOf("showInterstitial")[0][1], "inter");
    ASSERT_EQ(ads_->showing(), engine::DesktopAds::Kind::Interstitial);

    // Runs the ad to its end, and the frames after it let the close reach the controller.
    ads_->advance(engine::DesktopAds::kInterstitialSeconds);
    frames();
    EXPECT_EQ(events("interstitial_show"), std::vector<json>{json({{"position", "complete"}})});
    EXPECT_EQ(native_->argsOf("setThinkingDataUserAdd"),
              std::vector<json>{json::array({R"({"interstitial_frequency":1})"})});
    EXPECT_EQ(native_->argsOf("logAdjustEvent"), std::vector<json>{json::array({"w8n4p6"})});
    EXPECT_TRUE(ADSStateManager::InterstitialClosedCallBack.empty()) << "the handler removed itself";

    // A second close with no show before it. With the handler gone, it must not add another event.
    engine::NativeMessages::post(OrbSDK::AdsManager::nodeName, "Callback", "INTERSTITIAL_CLOSE");
    frames();
    EXPECT_EQ(events("interstitial_show").size(), 1u);
}

TEST_F(ADControllerTest, ASecondShowBeforeACloseStillReportsTheCloseOnce) {
    playLevel(4);
    runFor(1);
    controller->ShowInterstitial("inter", InterstitialType::Complete);
    // If each show simply added a handler, the single close would be reported twice and one
    // handler could linger for a later ad.
    controller->ShowInterstitial("inter", InterstitialType::Complete);
    ads_->advance(engine::DesktopAds::kInterstitialSeconds);
    frames();
    EXPECT_EQ(events("interstitial_show").size(), 1u);
    EXPECT_TRUE(ADSStateManager::InterstitialClosedCallBack.empty()) << "no handler left for the next close";
}

TEST_F(ADControllerTest, OwnRuleFieldsFromTheRemoteFileOrTheDefaults) {
    EXPECT_EQ(controller->interstitial_start_level, 2) << "server down: built-in defaults";
    EXPECT_EQ(controller->interstitial_interval, 2);
    EXPECT_FLOAT_EQ(controller->interstitial_CD, 30);
    EXPECT_EQ(controller->configUrl, refusing_.base() + "/resource/file/nookfind/seekrow_ADS_config.json");

    // The cool-down arrives as text and is still read as a number, while the missing interval
    // leaves its field alone.
    EXPECT_TRUE(controller->ParsingContent(R"({"interstitial_start_level":5,"interstitial_CD":"12.5"})"));
    EXPECT_EQ(controller->interstitial_start_level, 5);
    EXPECT_EQ(controller->interstitial_interval, 2) << "absent: kept";
    EXPECT_FLOAT_EQ(controller->interstitial_CD, 12.5f);
    // Valid JSON, but an array and not an object: refused, with the earlier values kept.
    EXPECT_FALSE(controller->ParsingContent("[1]"));
    EXPECT_EQ(controller->interstitial_start_level, 5);

    controller->lastADSTime = float(engine().time());
    // Rewarded videos wait for the same interstitial_CD, now 12.5 s: 12 s is too soon and 12.6 s
    // is enough.
    runFor(12);
    EXPECT_FALSE(controller->IsAvailableRewardVideo());
    runFor(0.6);
    EXPECT_TRUE(controller->IsAvailableRewardVideo());
}

TEST_F(ADControllerTest, TheFirstInstanceWinsAndSurvivesSceneLoads) {
    auto* second = engine::Node::create("Other")->addComponent<ADController>();
    EXPECT_EQ(ADController::Instance(), controller);
    EXPECT_NE(second, controller);
    // The persistent scene stays when levels are unloaded, which is what keeps the controller and
    // its counters alive.
    EXPECT_EQ(controller->node().scene(), &engine().persistentScene());
}

} // namespace
