/*
 * Plays a level and checks the ways out of it that are not a win: the quit dialog and the window
 * shown when a level fails to load. Leaving the dialog by continue or close resumes the level,
 * while OnExit() reports the give-up, may ask for an interstitial and unloads the level after a
 * delay. The fixture's returnsHome_ counts arrivals at home, so repeated presses show up as a
 * number above one. Times are game time, stepped just short of a delay and then just past it.
 */
#include "OutcomeFixture.h"

#include "core/SettingKeys.h"
#include "level/FailedWindowUI.h"
#include "level/LevelLoadFailWindow.h"
#include "level/SettingUI.h"
#include "monetisation/ADController.h"
#include "monetisation/ADS_SwitchData.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"

using namespace engine;
using leveltest::OutcomeTest;

namespace {

class FailedWindowUITest : public OutcomeTest {
protected:
    // The quit button's handler; the dialog it opened.
    FailedWindowUI* quit() {
        // Null when there is no game screen or no dialog, so callers assert on the result before
        // using it.
        Game1UIController* screen = Game1UIController::Instance();
        if (!screen) return nullptr;
        screen->showFailedPanel();
        Node* dialog = screen->failedPanel.get();
        return dialog ? dialog->getComponent<FailedWindowUI>() : nullptr;
    }
};

TEST_F(FailedWindowUITest, QuitClosesTheDropDownAndContinueOrCloseLetsTheLevelGoOn) {
    GameController* s = playLevel();
    ASSERT_TRUE(s && s->isPlayable());
    SettingUI* drop = Game1UIController::Instance()->setting.get();
    ASSERT_NE(drop, nullptr);
    drop->ShowSettingPanel();
    FailedWindowUI* dialog = quit();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(drop->show) << "the drop-down closes first";
    EXPECT_EQ(dialog->controller.get(), s);
    runFor(FailedWindowUI::showSeconds + 0.02);
    EXPECT_FLOAT_EQ(dialog->moveParent->localScale().x, 1);

    // Each round ends with the dialog open again, which gives the second button something to
    // close. The pointer stays valid because closing only deactivates the node.
    for (Button* way : {dialog->continueButton.get(), dialog->closeButton.get()}) {
        SCOPED_TRACE(way->node().name());
        way->onClick.raise();
        runFor(FailedWindowUI::hideSeconds + 0.02);
        EXPECT_FALSE(dialog->node().activeInHierarchy());
        EXPECT_TRUE(levelLoaded());
        EXPECT_EQ(quit(), dialog) << "the same dialog opens again";
        EXPECT_TRUE(dialog->node().activeInHierarchy());
        runFor(FailedWindowUI::showSeconds + 0.02);
    }
    EXPECT_FALSE(s->isWon());
    EXPECT_EQ(returnsHome_, 0);
}

TEST_F(FailedWindowUITest, GivingUpKeepsTheLevelAndTheStarsAndReportsIt) {
    auto& settings = Settings::current();
    settings.set(SettingKeys::HuntPlayLevel, 1);
    settings.set(SettingKeys::allStar, 4);
    GameController* s = playLevel();
    ASSERT_TRUE(s && s->isPlayable());
    FailedWindowUI* dialog = quit();
    ASSERT_NE(dialog, nullptr);
    // Cleared after the dialog has opened, so the records below come from giving up alone.
    native_->calls.clear();
    dialog->OnExit();
    // A second press must not lead home twice; returnsHome_ is checked for exactly 1 below.
    dialog->OnExit();
    auto report = trackedProperties("level_giveup");
    EXPECT_EQ(report["id"], "g1-t");
    EXPECT_EQ(report["sequence"], 1);
    EXPECT_FALSE(tracked("interstitial_request")) << "no ad policy, no interstitial";
    runFor(FailedWindowUI::homeDelaySeconds - 0.1);
    EXPECT_TRUE(levelLoaded());
    runFor(0.2);
    EXPECT_FALSE(levelLoaded());
    // Long enough for a second, wrongly scheduled return to be counted.
    runFor(2);
    EXPECT_EQ(returnsHome_, 1);
    EXPECT_EQ(settings.get(SettingKeys::HuntPlayLevel), 1);
    EXPECT_EQ(settings.get(SettingKeys::allStar), 4);

    GameController* again = play();
    ASSERT_TRUE(again && again->isPlayable());
    EXPECT_EQ(again->levelName, "g1-t") << "the next play is the same level";
}

TEST_F(FailedWindowUITest, TheExitInterstitialIsAskedForOnlyWithAdsOn) {
    auto& settings = Settings::current();
    // Start level 1 and zero waits keep these settings from holding the request back, so the
    // switch is what differs between the two rounds.
    settings.set(SettingKeys::interstitial_start_level, 1);
    settings.set(SettingKeys::interstitial_interval, 0);
    settings.set(SettingKeys::interstitial_CD, 0);
    Node* adsNode = Node::create("Ads");
    adsNode->addComponent<ADController>();
    auto* adsSwitch = adsNode->addComponent<ADS_SwitchData>();
    for (bool adsOn : {false, true}) {
        SCOPED_TRACE(adsOn);
        LevelDataMgr::resetForTests();
        GameController* s = playLevel();
        ASSERT_TRUE(s && s->isPlayable());
        // Set after the level is up, because the component also loads its own values and could
        // overwrite an earlier one.
        adsSwitch->gameShowADS = adsOn;
        FailedWindowUI* dialog = quit();
        ASSERT_NE(dialog, nullptr);
        runFor(1);
        native_->calls.clear();
        dialog->OnExit();
        EXPECT_EQ(tracked("interstitial_request"), adsOn);
        if (adsOn) {
            EXPECT_NE(trackedProperties("interstitial_request").dump().find("exit"), std::string::npos);
        }
        runFor(2);
        EXPECT_FALSE(levelLoaded());
    }
}

TEST_F(FailedWindowUITest, LoadFailureWindowOnlyLeadsHome) {
    // The level list names only g1-missing, and play() then ends in loadFailed() instead of a
    // playable level.
    server_.serve("/resource/file/nookfind/seekrow_level_1.0a.json", R"([{"name": "g1-missing"}])");
    GameController* s = play();
    ASSERT_TRUE(s && s->loadFailed());
    Node* windowNode = Game1UIController::Instance()->LoadfailedPanel.get();
    ASSERT_NE(windowNode, nullptr);
    auto* window = windowNode->getComponent<LevelLoadFailWindow>();
    runFor(5);
    EXPECT_TRUE(levelLoaded()) << "it waits for its button";
    window->exitButton->onClick.raise();
    runFor(LevelLoadFailWindow::homeDelaySeconds + 0.1);
    EXPECT_FALSE(levelLoaded());
    EXPECT_EQ(returnsHome_, 1);
}

} // namespace
