// The hint buttons against the desktop ad stand-in: charges, videos, the reward panel, the ads switch.
#include "HintFixture.h"

#include "core/EventMgr.h"
#include "core/SettingKeys.h"
#include "level/Chip.h"
#include "level/FinishUI.h"
#include "level/Game1UIController.h"
#include "level/GiftBtn.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

using leveltest::HintTest;

// A missing label comes back as readable text, so a comparison on it fails with a message instead
// of reading through an empty handle.
std::string text(const Handle<Text>& label) {
    return label ? label->text() : std::string("(no label)");
}

// Follows one scan charge from the video to its use. The stored stock goes 0, 1, 0, and the button
// learns of the new charge later than the store does: the store is checked while the panel is
// still up, the button's label and badge only after the panel has gone.
TEST_F(HintTest, EmptyScanStockBuysOneChargeWithAVideoAndTheNextPressScans) {
    GameController* s = playHints();
    ASSERT_TRUE(s && s->isPlayable());
    auto* scan = hint<ScanBtn>("ScanBtn");
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->num, 0);
    EXPECT_TRUE(scan->AdImage->activeSelf()) << "an empty stock shows the video badge";

    press(scan);
    EXPECT_EQ(ads_->showing(), DesktopAds::Kind::RewardVideo);
    EXPECT_EQ(ads_->scene(), "Scan");
    EXPECT_EQ(count("reward_request"), 1);
    // Already 1 while the video is still on screen, so this setting counts requests and not
    // rewards granted.
    EXPECT_EQ(Settings::current().get(SettingKeys::rewardNum), 1);

    ASSERT_TRUE(ads_->finish());
    // The result of the video is not expected within finish() itself; the frames give it time to
    // reach the reward code and open the panel.
    frames(2);
    GiftPanel* panel = rewardPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel->AddNum), "+1");
    // Which of the two animations is shown is settled once showSeconds have passed; the extra 0.05
    // s keeps the check clear of that boundary.
    runFor(GiftPanel::showSeconds + 0.05);
    EXPECT_TRUE(panel->ScanAnim->node().activeSelf());
    EXPECT_FALSE(panel->hintAnim->node().activeSelf());
    EXPECT_EQ(GameDataMgr::Instance().getScanNum(), 1);
    EXPECT_EQ(count("reward_show"), 1);
    EXPECT_FALSE(scan->isWaitingForVideo());

    runFor(5);
    EXPECT_EQ(rewardPanel(), nullptr) << "the panel goes when its animation ends";
    EXPECT_EQ(text(scan->count), "1");
    EXPECT_FALSE(scan->AdImage->activeSelf());

    press(scan);
    EXPECT_EQ(GameDataMgr::Instance().getScanNum(), 0);
    EXPECT_EQ(trackedProperties("item_use").value("type", ""), "scan");
    // The moving bar is the proof that the press started a scan and did not just lower the count.
    EXPECT_TRUE(s->scanBar->getComponent<ScanItem>()->move);
    EXPECT_EQ(ads_->showing(), DesktopAds::Kind::None) << "a charge is used, no video";
}

// The first press spends the only find, 1 to 0, and the second one therefore asks for a video.
// That video is closed early, which must end the button's wait just as a finished one does, but
// without a panel, a charge or a reward event.
TEST_F(HintTest, LastFindChargeLeavesTheBadgeAndAClosedVideoGrantsNothing) {
    GameController* s = playHints();
    ASSERT_TRUE(s && s->isPlayable());
    auto* find = hint<FindBtn>("FindBtn");
    ASSERT_NE(find, nullptr);
    ASSERT_EQ(find->num, 1) << "a new player has one find";
    press(find);
    EXPECT_EQ(GameDataMgr::Instance().getFindNum(), 0);
    EXPECT_TRUE(find->AdImage->activeSelf());
    EXPECT_EQ(text(find->count), "1") << "the label keeps its last text under the badge";

    press(find);
    EXPECT_EQ(ads_->scene(), "Seek");
    ASSERT_TRUE(ads_->close());
    frames(2);
    EXPECT_FALSE(find->isWaitingForVideo());
    EXPECT_EQ(rewardPanel(), nullptr);
    EXPECT_EQ(GameDataMgr::Instance().getFindNum(), 0);
    EXPECT_EQ(count("reward_show"), 0);
}

// Two buttons can wait for a video result, so one that got no video must stop listening. If the
// find button still listened when the scan's video ends, its num would rise above 0 or reward_show
// would be counted twice.
TEST_F(HintTest, NoVideoReadyLetsGoOfTheMonitorSoALaterVideoReportsOnce) {
    GameController* s = playHints();
    ASSERT_TRUE(s && s->isPlayable());
    auto* find = hint<FindBtn>("FindBtn");
    auto* scan = hint<ScanBtn>("ScanBtn");
    // Empties only the button's own count, which is enough to make the press ask for a video.
    find->num = 0;
    ads_->setAvailability(DesktopAds::Availability::None);
    press(find);
    EXPECT_FALSE(find->isWaitingForVideo());
    EXPECT_EQ(ads_->showing(), DesktopAds::Kind::None);

    ads_->setAvailability(DesktopAds::Availability::Ready);
    press(scan);
    ASSERT_TRUE(ads_->finish());
    frames(2);
    EXPECT_EQ(count("reward_show"), 1);
    EXPECT_EQ(GameDataMgr::Instance().getScanNum(), 1);
    EXPECT_EQ(find->num, 0) << "the find button heard nothing of the scan's video";
}

// Prompts come at 0, 1, 2 and 3 s, and each restarts the five seconds. The loop ends at 4 s and
// the next wait at 7.9 s, where the button must still be there; a timer that ran from the first
// prompt would have removed it soon after 5 s.
TEST_F(HintTest, DynamicButtonStaysWhilePromptedAndLeavesFiveSecondsAfterTheLast) {
    GameController* s = playHints();
    ASSERT_TRUE(s && s->isPlayable());
    auto* dynamic = hint<DynamicBtn>("DynamicArea/DynamicBtn");
    ASSERT_NE(dynamic, nullptr);
    EXPECT_FALSE(dynamic->showed);
    for (int i = 0; i < 4; ++i) {
        EventMgr::ShowDynamicAd.raise();
        runFor(1.0);
        EXPECT_TRUE(dynamic->showed) << "prompt " << i;
    }
    EXPECT_NEAR(dynamic->node().anchoredPosition().y, DynamicBtn::shownPos.y, 1e-3f);
    runFor(3.9); // 4.9 s after the last prompt
    EXPECT_TRUE(dynamic->showed);
    // The first 0.1 s completes the five seconds, outSeconds covers the slide out, and 0.05 s is
    // margin. The button counts as showed until that slide is over.
    runFor(0.1 + DynamicBtn::outSeconds + 0.05);
    EXPECT_FALSE(dynamic->showed);
    EXPECT_NEAR(dynamic->node().anchoredPosition().y, DynamicBtn::hiddenPos.y, 1e-3f);
}

// Guards against adding the reward to a count remembered from the start of the level. The find
// used here takes the store from 1 to 0, so the right total is 0 + 2 = 2, while the remembered
// count would give 1 + 2 = 3.
TEST_F(HintTest, DynamicRewardAddsTwoToTheStockStoredAtThatMoment) {
    GameController* s = playHints();
    ASSERT_TRUE(s && s->isPlayable());
    auto* find = hint<FindBtn>("FindBtn");
    auto* dynamic = hint<DynamicBtn>("DynamicArea/DynamicBtn");
    press(find); // 1 -> 0 during the level
    ASSERT_EQ(GameDataMgr::Instance().getFindNum(), 0);

    // No prompt was raised first: press() calls the click handlers directly, so the button need
    // not have slid into view.
    press(dynamic);
    EXPECT_EQ(ads_->scene(), "Dynamic");
    ASSERT_TRUE(ads_->finish());
    frames(2);
    EXPECT_EQ(GameDataMgr::Instance().getFindNum(), 2) << "stored now + 2, not the level's start + 2";
    GiftPanel* panel = rewardPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel->AddNum), "+2");
    runFor(GiftPanel::showSeconds + 0.05);
    EXPECT_TRUE(panel->hintAnim->node().activeSelf());
    EXPECT_EQ(find->num, 0) << "the find button learns of them when the panel ends";
    runFor(5);
    EXPECT_EQ(find->num, 2);
    EXPECT_EQ(text(find->count), "2");
}

// The find button's counterpart of the scan reward: the same panel, but with the other animation.
TEST_F(HintTest, SeekRewardShowsPlusOneWithTheHintAnimation) {
    GameController* s = playHints();
    ASSERT_TRUE(s && s->isPlayable());
    auto* find = hint<FindBtn>("FindBtn");
    find->num = 0;
    press(find);
    ASSERT_TRUE(ads_->finish());
    frames(2);
    GiftPanel* panel = rewardPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel->AddNum), "+1");
    runFor(GiftPanel::showSeconds + 0.05);
    EXPECT_TRUE(panel->hintAnim->node().activeSelf());
    EXPECT_FALSE(panel->ScanAnim->node().activeSelf());
    EXPECT_EQ(find->num, 1);
    // The button's own 0 plus 1, written to the store. Adding to the new player's stored 1 would
    // have given 2.
    EXPECT_EQ(GameDataMgr::Instance().getFindNum(), 1);
}

// Plays the same level twice, with ads on and then off. The stored stock carries over from the
// first pass to the second, so the order of the two values matters to the counts checked below.
TEST_F(HintTest, AdsOffGiveUnlimitedChargesAndHideTheVideoButtons) {
    for (bool adsOn : {true, false}) {
        SCOPED_TRACE(adsOn);
        // Set before the level loads, so that the buttons start up under the value being tested.
        adsSwitch_->gameShowADS = adsOn;
        GameController* s = playHints();
        ASSERT_TRUE(s && s->isPlayable());
        auto* scan = hint<ScanBtn>("ScanBtn");
        auto* find = hint<FindBtn>("FindBtn");
        EXPECT_EQ(scan->num, adsOn ? 0 : ChargeBtn::unlimited);
        EXPECT_EQ(scan->AdImage->activeSelf(), adsOn);
        // No badge in either pass: with ads on there is still a find in stock, and with ads off
        // there is no video to offer.
        EXPECT_FALSE(find->AdImage->activeSelf());
        Node* dynamic = engine().findNode("GameCanvas/Game1UI/DynamicArea/DynamicBtn");
        ASSERT_NE(dynamic, nullptr);
        EXPECT_EQ(dynamic->activeSelf(), adsOn);
        if (!adsOn) {
            press(scan);
            // Unlimited is an ordinary large stock that goes down with use, not a mark that skips
            // the counting.
            EXPECT_EQ(GameDataMgr::Instance().getScanNum(), ChargeBtn::unlimited - 1)
                << "every use is stored";
        }

        Game1UIController* screen = Game1UIController::Instance();
        screen->showFinishPanel();
        runFor(1.5); // the gift shows 0.6 s after the body is in
        Node* gift = screen->finishiPanel->getComponent<FinishUI>()->GiftBtn.get();
        EXPECT_EQ(gift->activeSelf(), adsOn);
        if (adsOn) {
            press(gift->getComponent<GiftBtn>());
            ASSERT_TRUE(ads_->finish());
            frames(2);
            EXPECT_FALSE(gift->activeSelf()) << "the gift is taken once";
            // No find was used in this pass, so the new player's 1 plus the gift's 2 makes 3.
            EXPECT_EQ(GameDataMgr::Instance().getFindNum(), 3);
            ASSERT_NE(rewardPanel(), nullptr);
            EXPECT_EQ(text(rewardPanel()->AddNum), "+2");
        }
        // The second pass needs a newly loaded scene, because the buttons of this one were set up
        // with ads on.
        engine().unloadScene(LevelScene::name);
        frames(2);
    }
}

} // namespace
