/*
 * Checks the bridge between the game and the native ad class in both directions. Incoming texts go
 * through Callback, which raises the one event that belongs to the text, or reach a handler
 * function through one of the other entry points. Outgoing operations become calls on the native
 * object, recorded together with their arguments. The fixture creates the bridge object without
 * the monitor, so the counted events are heard by the test's own listeners.
 */
#include "AdsFixture.h"

#include <map>

using namespace adstest;
using nlohmann::json;
using OrbSDK::AdsManager;

namespace {

class AdsManagerTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        ads = engine::Node::create(AdsManager::nodeName)->addComponent<AdsManager>();
    }
    // Counts every raise of every parameterless event, by message text of the table.
    std::map<std::string, int>& countRaises() {
        // The text is captured as a copy because the handlers stay subscribed after the temporary
        // table is gone. The fixture is captured by pointer, and the counts are written into its
        // map.
        for (const auto& [text, event] : table())
            (ads->*event).add(std::function<void()>([this, text = text] { ++raised[text]; }));
        return raised;
    }
    // Pairs each message text with a pointer to the member event it must raise. A new message
    // needs a row here, since an event without one is neither counted nor noticed by total().
    // REWARD_CLOSE stands beside onRewardInterrupt: closing is the interruption, and completion
    // has its own text.
    static std::vector<std::pair<std::string, engine::Event<> AdsManager::*>> table() {
        return {{"INIT_SUCCEED", &AdsManager::onInitAdsSucceed},
                {"INIT_FAIL", &AdsManager::onInitAdsFailed},
                {"SPLASH_REQUEST", &AdsManager::onSplashRequest},
                {"SPLASH_LOADED", &AdsManager::onSplashLoaded},
                {"SPLASH_FAILED", &AdsManager::onSplashLoadedFailed},
                {"SPLASH_IMPRESSION", &AdsManager::onSplashImpression},
                {"BANNER_IMPRESSION", &AdsManager::onBannerImpression},
                {"BANNER_FAILED", &AdsManager::onBannerLoadedFailed},
                {"BANNER_CLICK", &AdsManager::onBannerClick},
                {"INTERSTITIAL_REQUESTING", &AdsManager::onInterstitialRequest},
                {"INTERSTITIAL_LOADED", &AdsManager::onInterstitialLoaded},
                {"INTERSTITIAL_FAILED", &AdsManager::onInterstitialLoadedFailed},
                {"INTERSTITIAL_OPEN", &AdsManager::onInterstitialOpen},
                {"INTERSTITIAL_CLOSE", &AdsManager::onInterstitialClose},
                {"INTERSTITIAL_CLICK", &AdsManager::onInterstitialClick},
                {"INTERSPAGE_LOADED", &AdsManager::onIntersPageLoaded},
                {"INTERSPAGE_FAILED", &AdsManager::onIntersPageLoadedFailed},
                {"INTERSPAGE_OPEN", &AdsManager::onIntersPageOpen},
                {"INTERSPAGE_CLOSE", &AdsManager::onIntersPageClose},
                {"INTERSPAGE_CLICK", &AdsManager::onIntersPageClick},
                {"NATIVE_LOADED", &AdsManager::onNativeLoaded},
                {"NATIVE_FAILED", &AdsManager::onNativeLoadedFailed},
                {"NATIVE_OPEN", &AdsManager::onNativeOpen},
                {"NATIVE_CLOSE", &AdsManager::onNativeClose},
                {"NATIVE_CLICK", &AdsManager::onNativeClick},
                {"REWARD_REQUESTING", &AdsManager::onRewardRequest},
                {"REWARD_LOADED", &AdsManager::onRewardLoaded},
                {"REWARD_FAILED", &AdsManager::onRewardLoadFialed},
                {"REWARD_OPEN", &AdsManager::onRewardOpen},
                {"REWARD_CLICK", &AdsManager::onRewardClick},
                {"REWARD_PLAY_ERROR", &AdsManager::onRewardPlayError},
                {"REWARD_CLOSE", &AdsManager::onRewardInterrupt},
                {"REWARD_COMPLETE", &AdsManager::onRewardComplete}};
    }
    // Sums all counts, so a test can tell that no other event of the table was raised along with
    // the expected one.
    int total() const {
        int n = 0;
        for (auto& [text, count] : raised)
            n += count;
        return n;
    }
    AdsManager* ads = nullptr;
    std::map<std::string, int> raised;
};

TEST_F(AdsManagerTest, EveryTextOfTheTableRaisesExactlyItsOwnEvent) {
    countRaises();
    for (const auto& [text, event] : table()) {
        SCOPED_TRACE(text);
        // Counts start from nothing for each text; the listeners stay subscribed through the whole
        // loop.
        raised.clear();
        ads->Callback(text);
        // A missing key reads as 0 and is inserted as such, which leaves total() unchanged.
        EXPECT_EQ(raised[text], 1);
        EXPECT_EQ(total(), 1);
    }
}

TEST_F(AdsManagerTest, OtherTextsRaiseNothing) {
    countRaises();
    // The typed null selects the overload of Callback that takes a pointer; a null message must be
    // ignored, not dereferenced.
    const std::string* none = nullptr;
    ads->Callback(none);
    // Texts are compared whole and exactly: different capitals, a space at either end, a shorter
    // text such as "REWARD" and a longer one such as "REWARD_COMPLETED" match nothing.
    for (const char* text : {"reward_complete", "Reward_Close", "INIT_SUCCEED ", " INIT_SUCCEED", "",
                             "REWARD", "NEED_SHOW_GDPR", "REWARD_COMPLETED"}) {
        SCOPED_TRACE(text);
        ads->Callback(std::string(text));
    }
    EXPECT_EQ(total(), 0);
    // The two spaced forms of INIT_SUCCEED must not switch the state on either.
    EXPECT_FALSE(ads->IsAdsInitSucceed());
}

TEST_F(AdsManagerTest, InitialisationStateFollowsTheLastInitialisationMessage) {
    EXPECT_FALSE(ads->IsAdsInitSucceed()) << "false until INIT_SUCCEED";
    ads->Callback(std::string("INIT_SUCCEED"));
    EXPECT_TRUE(ads->IsAdsInitSucceed());
    ads->Callback(std::string("INIT_FAIL"));
    EXPECT_FALSE(ads->IsAdsInitSucceed());
    // A text that matches nothing leaves the state as INIT_FAIL set it; only the exact text would
    // turn it on again.
    ads->Callback(std::string("init_succeed"));
    EXPECT_FALSE(ads->IsAdsInitSucceed());
}

TEST_F(AdsManagerTest, RewardCloseIsTheInterruptionNotACompletion) {
    int complete = 0, interrupt = 0;
    ads->onRewardComplete.add(std::function<void()>([&] { ++complete; }));
    ads->onRewardInterrupt.add(std::function<void()>([&] { ++interrupt; }));
    // The reward is granted on REWARD_COMPLETE alone. If the close also raised onRewardComplete, a
    // video broken off early would pay out.
    ads->Callback(std::string("REWARD_CLOSE"));
    EXPECT_EQ(complete, 0);
    EXPECT_EQ(interrupt, 1);
}

// Pins method name, argument order and argument types, since the native side is called by name and
// a mismatch would not show when compiling. Where the activity is passed, it comes first;
// LoadNative(320.5, 180), for example, must arrive as activity, 320.5, 180.0.
TEST_F(AdsManagerTest, OperationsAreOneNativeCallEachWithTheirArguments) {
    // The form in which the recording bridge writes down the Android activity object.
    const json activity = {{"object", "android.app.Activity"}};
    struct Case {
        std::function<void()> run;
        const char* method;
        json args;
    } cases[] = {
        {[&] { ads->Init(); }, "initAds", json::array({activity})},
        {[&] { ads->GetIPAddress(); }, "getRealCountry", json::array()},
        {[&] { ads->CheckGdprStatus(); }, "getGDPRStatus", json::array()},
        {[&] { ads->LoadSplash(true); }, "loadSplash", json::array({activity, true})},
        {[&] { ads->ShowSplash(); }, "showSplash", json::array({activity})},
        {[&] { ads->ShowBanner(false); }, "showBanner", json::array({activity, false})},
        {[&] { ads->HideBanenr(); }, "hideBanner", json::array()},
        {[&] { ads->IsAvailableInterstitial(); }, "hasInterstitial", json::array({activity})},
        {[&] { ads->ShowInterstitial("inter"); }, "showInterstitial", json::array({activity, "inter"})},
        {[&] { ads->IsAvailableIntersPage(); }, "hasIntersPage", json::array({activity})},
        {[&] { ads->ShowIntersPage("page"); }, "showIntersPage", json::array({activity, "page"})},
        {[&] { ads->IsAvailableRewardVideo(); }, "hasRewardVideo", json::array({activity})},
        {[&] { ads->ShowRewardVideo("Seek"); }, "showRewardVideo", json::array({activity, "Seek"})},
        {[&] { ads->LoadInterstitialAD(); }, "loadInterstitialAd", json::array({activity})},
        {[&] { ads->LoadRewardedAD(); }, "loadRewardedAd", json::array({activity})},
        {[&] { ads->LoadNative(320.5, 180); }, "loadNativeAd", json::array({activity, 320.5, 180.0})},
        {[&] { ads->IsAvailableNative(); }, "hasNative", json::array()},
        {[&] { ads->ShowNative(10, 20.25); }, "showNativeAd", json::array({activity, 10.0, 20.25})},
        {[&] { ads->HideNative(); }, "hideNative", json::array()},
        {[&] { ads->AgreeGDPR(true); }, "agreeGDPR", json::array({true})},
        {[&] { ads->AgreeCOPPA(false); }, "agreeCOPPA", json::array({false})},
        {[&] { ads->SetAdSoundEnable(true); }, "setAdSoundEnable", json::array({true})},
        {[&] { ads->SetTopOnChannel("Taptap"); }, "setChannel", json::array({"Taptap"})},
        {[&] { ads->SetTopOnSupChannel("sub"); }, "setSubChannel", json::array({"sub"})},
        {[&] { ads->ShowOpenOrInstallAppDialog(); }, "showOpenOrInstallAppDialog", json::array()},
        {[&] { ads->SetDownloadDialog(true); }, "showAppDialog", json::array({true})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        ads_->close();
        // Cleared after the close and just before the run, so that the single expected call is
        // this operation's own.
        native_->calls.clear();
        c.run();
        auto calls = native_->argsOf(c.method);
        // Counts calls of this one method; calls an operation makes to other methods are not
        // checked here.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.args);
    }
    EXPECT_EQ(ads->GetIOSIDFA(), "");
    EXPECT_EQ(ads->GetAdjustNetWork(), "");
    EXPECT_EQ(ads->checkIDFAState(), -10);
}

TEST_F(AdsManagerTest, InitWithoutTheNativeObjectLogsTheErrorAndCallsNothing) {
    // An empty handle stands for a native object that could not be obtained. Init still logs its
    // start, then the error, and returns without throwing.
    ads->AndroidAdsManager = {};
    // Drops calls made while the bridge object was created, so the final check covers Init alone.
    native_->calls.clear();
    ads->Init();
    EXPECT_TRUE(logged("初始化广告"));
    EXPECT_TRUE(logged("聚合初始化异常"));
    EXPECT_TRUE(native_->argsOf("initAds").empty());
}

TEST_F(AdsManagerTest, MessagesToTheBridgeObjectReachTheEntryPoints) {
    std::vector<std::string> heard;
    // These handlers are plain function members that hold one function at a time, unlike the
    // events, which collect listeners through add.
    ads->onImpressionDataCallback = [&](const std::string& t) { heard.push_back("impression " + t); };
    ads->onAnalyticsCallback = [&](const std::string& t) { heard.push_back("network " + t); };
    ads->onReyunAttributionCallback = [&](const std::string& t) { heard.push_back("attribution " + t); };
    ads->onGetAdvertismentID = [&](const std::string&) { heard.push_back("replaced"); };
    // Assigning again replaces the earlier handler, so "replaced" must not appear among the heard
    // texts.
    ads->onGetAdvertismentID = [&](const std::string& t) { heard.push_back("id " + t); };
    int completes = 0;
    ads->onRewardComplete.add(std::function<void()>([&] { ++completes; }));

    // The object name and the method name together select the entry point, so both must match what
    // the bridge registered.
    engine::NativeMessages::post(AdsManager::nodeName, "ImpressionCallback", "{}");
    engine::NativeMessages::post(AdsManager::nodeName, "AnalyticsCallback", "Organic");
    engine::NativeMessages::post(AdsManager::nodeName, "ReyunAttributionCallback", "{\"info\":{}}");
    engine::NativeMessages::post(AdsManager::nodeName, "GetIDCallback", "abc");
    engine::NativeMessages::post(AdsManager::nodeName, "Callback", "REWARD_COMPLETE");
    // Posting only queues a message. Handlers run on the game's own frame, not inside the call
    // that posts.
    EXPECT_TRUE(heard.empty()) << "delivered between frames";
    frames();
    // The four texts arrive in the order in which they were posted, each handed over unchanged.
    EXPECT_EQ(heard, (std::vector<std::string>{"impression {}", "network Organic",
                                               "attribution {\"info\":{}}", "id abc"}));
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(logged("用户级别的数据返回{}"));
    EXPECT_TRUE(logged("adjustnetwork返回Organic"));
    EXPECT_TRUE(logged("热云归因数据返回"));
}

// A later AdsManager neither takes over as the instance nor displaces the first. The first one's
// node belongs to the persistent scene, so messages addressed to it by name still find it after a
// scene change.
TEST_F(AdsManagerTest, TheFirstOneIsTheInstanceAndSurvivesSceneLoads) {
    auto* second = engine::Node::create("Another")->addComponent<AdsManager>();
    EXPECT_EQ(AdsManager::Instance(), ads);
    EXPECT_NE(second, ads);
    EXPECT_EQ(ads->node().scene(), &engine().persistentScene());
    // The native object is already fetched on creation, so operations can be called without a
    // separate setup step.
    EXPECT_FALSE(ads->AndroidAdsManager.isEmpty()) << "the native object of \"instance\"";
}

} // namespace
