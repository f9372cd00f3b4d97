#include "AdsFixture.h"

#include "monetisation/IRewardVideoButtonHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/AdScenes.h"

using namespace adstest;

namespace {

class AdOverlayTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        adsManager = createAdObjects();
        overlay = AdScenes::createOverlay(ads_);
        frames();
        // These listeners stay subscribed, so outcome records each message a video sends, in
        // order.
        ADSStateManager::RewardedCompletedCallBack.add(
            [this](RewardType) { outcome.push_back("completed"); });
        ADSStateManager::RewardedClosedCallBack.add([this](RewardType) { outcome.push_back("closed"); });
    }
    engine::Node* panel() { return overlay->find("Panel"); }
    std::string countdown() { return overlay->find("Panel/Countdown")->getComponent<engine::Text>()->text(); }

    OrbSDK::AdsManager* adsManager = nullptr;
    engine::Node* overlay = nullptr;
    std::vector<std::string> outcome;
};

TEST_F(AdOverlayTest, TheVideoCountsDownAboveEverythingAndEndsItself) {
    EXPECT_EQ(overlay->scene(), &engine().persistentScene());
    EXPECT_EQ(overlay->getComponent<engine::Canvas>()->sortingOrder, AdScenes::overlaySortingOrder);
    EXPECT_FALSE(panel()->activeSelf());

    adsManager->ShowRewardVideo("Seek");
    frames();
    ASSERT_TRUE(panel()->activeSelf());
    EXPECT_EQ(countdown(), "3");
    runFor(1.5);
    // About 1.5 seconds remain of 3, and the countdown rounds up to "2".
    EXPECT_EQ(countdown(), "2");
    EXPECT_TRUE(outcome.empty());
    runFor(1.6);
    EXPECT_FALSE(panel()->activeSelf());
    // The panel hides as soon as the video ends, but the result messages may need one more frame
    // to be delivered.
    frames();
    // A video that runs out sends both messages, completion first; listeners that grant on
    // completion rely on this order.
    EXPECT_EQ(outcome, (std::vector<std::string>{"completed", "closed"}));
}

TEST_F(AdOverlayTest, TheCloseButtonEndsTheVideoWithoutReward) {
    adsManager->ShowRewardVideo("Scan");
    runFor(1);
    overlay->find("Panel/CloseButton")->getComponent<engine::Button>()->onClick.raise();
    runFor(0.1);
    EXPECT_FALSE(panel()->activeSelf());
    // No "completed" was recorded, so an early close sends the close message alone.
    EXPECT_EQ(outcome, std::vector<std::string>{"closed"});
}

} // namespace
