// The home's menu over a bare home: the panel stack, the guide overlay, a home camera.
#include "core/ComfortSettings.h"
#include "core/SettingKeys.h"
#include "support/EngineTest.h"
#include "support/RecordingNative.h"

#include "characters/BaseTools.h"
#include "core/UIManager.h"
#include "home/MainMenuPanel.h"
#include "home/TaskManager.h"
#include "level/LevelDataMgr.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/input/PanController.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/MainMenuScene.h"
#include "scenes/TutorialScene.h"
#include "tutorial/TutorMgr.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Each test gets a fresh home with just what the panel reaches for: a canvas, a camera that can
// pan, BaseTools and the tutorial manager. Native calls are recorded, so tracking events can be
// read back by name.
class MainMenuPanelTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        native_ = &mira::test::RecordingNative::install();
        MainMenuScene::registerWith(engine());
        // BaseTools is given the camera by hand, because the guide test reads MainSceneCamera
        // through it.
        engine().registerScene("home", [](Scene& s) {
            Node::createUi("Canvas", &s.root())->addComponent<Canvas>();
            Node* camNode = Node::create("Main Camera", &s.root());
            auto* cam = camNode->addComponent<Camera>();
            camNode->addComponent<PanController>();
            Node::create("BaseTools", &s.root())->addComponent<BaseTools>()->MainSceneCamera = cam;
        });
        engine().loadScene("home");
        // Built under the persistent root, so the tutorial manager does not belong to the home
        // scene and is not tied to its lifetime.
        TutorialScene::buildTutorMgr(&engine().persistentScene().root());
        frames();
    }
    void TearDown() override {
        // The recorder goes before the engine is torn down; native_ must not be used after this.
        mira::test::RecordingNative::uninstall();
        EngineTest::TearDown();
    }
    // Pushes the menu and waits until its controls have come to rest; the extra 0.05 s keeps the
    // end of the slide from falling on the last frame. The result is null if the panel has another
    // type. The panel outlives a pop, so a test may keep its pointer across a second call.
    MainMenuPanel* enter() {
        UIManager::Instance().PushPanel(UIPanelType::MainMenu);
        runFor(MainMenuPanel::slideSeconds + 0.05);
        return dynamic_cast<MainMenuPanel*>(UIManager::Instance().GetPanel(UIPanelType::MainMenu));
    }
    // Raises the click event directly, with no pointer or hit test, so a press reaches the handler
    // even while the button is covered or sliding.
    static void press(const Handle<Node>& button) { button->getComponent<Button>()->onClick.raise(); }
    // Returns the steps of the finished guides in the order they were logged. The first argument
    // of a logged call is the event name and the second is a string of JSON, which has to be
    // parsed again before "step" can be read.
    std::vector<int> guideSteps() const {
        std::vector<int> steps;
        for (const auto& args : native_->argsOf("logThinkingDataEvent"))
            if (args[0] == "guide_finish")
                steps.push_back(nlohmann::json::parse(args[1].get<std::string>())["step"]);
        return steps;
    }
    int tracked(const std::string& event) const {
        int n = 0;
        for (const auto& args : native_->argsOf("logThinkingDataEvent"))
            if (args[0] == event) ++n;
        return n;
    }

    mira::test::RecordingNative* native_ = nullptr;
};

TEST_F(MainMenuPanelTest, EntrySlidesTheControlsInAndShowsStarsAndLevel) {
    // Stars and level are set before the entry, as the labels are checked right after it.
    Settings::current().set(SettingKeys::allStar, 7);
    LevelDataMgr::Instance().setCurrentLevelIndex(4);
    MainMenuPanel* menu = enter();
    ASSERT_NE(menu, nullptr);
    // These are the resting places in the right-handed layout; the comfort test expects the play
    // and task values with their signs turned.
    EXPECT_NEAR(menu->StarObject->anchoredPosition().x, 246.7f, 1e-3f);
    EXPECT_NEAR(menu->TaskButton->anchoredPosition().x, 98, 1e-3f);
    EXPECT_NEAR(menu->PlayButton->anchoredPosition().x, -73, 1e-3f);
    EXPECT_NEAR(menu->SettingButton->anchoredPosition().x, -55, 1e-3f);
    EXPECT_EQ(menu->starText->text(), "7");
    EXPECT_EQ(menu->levelText->text(), "4");
    EXPECT_FALSE(menu->taskRedTips->activeSelf()) << "no task on offer";
}

TEST_F(MainMenuPanelTest, NoMenuGuideBeforeTheFirstEntryTutorialIsDone) {
    // Puts the cameras in the state the story leaves, so the check below shows that entering the
    // menu turns the home camera on again.
    BaseTools::Instance()->SetCameraShowByType(1); // as the opening story leaves it
    enter();
    EXPECT_FALSE(Settings::current().hasKey(SettingKeys::tutor1));
    EXPECT_TRUE(guideSteps().empty());
    EXPECT_TRUE(BaseTools::Instance()->MainSceneCamera->node().activeSelf()) << "the home stays usable";

    // The same panel is entered a second time with only the first-entry key changed, so that key
    // alone accounts for the guide appearing.
    UIManager::Instance().PopPanel();
    Settings::current().set(SettingKeys::TutorEnterGame, 1);
    enter();
    EXPECT_EQ(Settings::current().get(SettingKeys::tutor1), 1);
    EXPECT_EQ(guideSteps(), std::vector<int>{1});
    EXPECT_TRUE(TutorMgr::Instance()->parent->activeSelf()) << "the play button's guide shows";
}

TEST_F(MainMenuPanelTest, TheTaskButtonKeepsTheStarCounterInPlace) {
    MainMenuPanel* menu = enter();
    press(menu->TaskButton);
    // This flag marks the exit as one towards the task panel, which is why the star counter is
    // left behind; the next entry clears it.
    EXPECT_TRUE(menu->onClickTask);
    EXPECT_EQ(tracked("task_pageclick"), 1);
    runFor(MainMenuPanel::slideSeconds + 0.05);
    EXPECT_NEAR(menu->StarObject->anchoredPosition().x, 246.7f, 1e-3f) << "stays for the task panel's stars";
    EXPECT_NEAR(menu->TaskButton->anchoredPosition().x, -250, 1e-3f) << "the buttons leave";
    EXPECT_NEAR(menu->PlayButton->anchoredPosition().x, 390.5f, 1e-3f);

    UIManager::Instance().PushPanel(UIPanelType::MainMenu); // back from the task panel
    // Only frames pass here, not a whole slide, so a counter that started again from outside would
    // be caught on its way in.
    frames();
    EXPECT_NEAR(menu->StarObject->anchoredPosition().x, 246.7f, 1e-3f) << "not slid in again";
    EXPECT_FALSE(menu->onClickTask);
}

TEST_F(MainMenuPanelTest, MusicOffStoresZeroAndOnStoresHalfWhateverItWas) {
    // Starts from neither 0 nor 0.5, so the test can tell a fixed value from a restored one: 0.8
    // goes to 0 and then to 0.5, not back to 0.8.
    Settings::current().set(SettingKeys::Music_on, 0.8f);
    MainMenuPanel* menu = enter();
    press(menu->SettingButton);
    runFor(MainMenuPanel::popupOpenSeconds);
    EXPECT_TRUE(menu->settingObj->activeSelf());
    press(menu->MusicButton);
    // The fallback of -1 keeps a missing key from passing as a stored 0.
    EXPECT_FLOAT_EQ(Settings::current().get(SettingKeys::Music_on, -1), 0);
    EXPECT_TRUE(menu->MusicButton->find("close")->activeSelf());
    press(menu->MusicButton);
    EXPECT_FLOAT_EQ(Settings::current().get(SettingKeys::Music_on, -1), 0.5f);
    EXPECT_FALSE(menu->MusicButton->find("close")->activeSelf());
    press(menu->HideSettingButton);
    runFor(MainMenuPanel::popupCloseSeconds + 0.05);
    EXPECT_FALSE(menu->settingObj->activeSelf());
}

// The comfort page behind the popup's last link: each row turns its switch over and stores it, the
// left-handed layout moves the play and task buttons at once, and the popup opens on its first page again.
TEST_F(MainMenuPanelTest, TheComfortPageStoresEachSwitchAndTheLayoutFollowsAtOnce) {
    MainMenuPanel* menu = enter();
    press(menu->SettingButton);
    runFor(MainMenuPanel::popupOpenSeconds);
    press(menu->ComfortButton);
    ASSERT_TRUE(menu->ComfortPage->activeInHierarchy());
    // Switches and options share their index, so row i must belong to options[i].
    for (size_t i = 0; i < menu->ComfortSwitches.size(); ++i) {
        const auto option = ComfortSettings::options[i];
        Node* row = menu->ComfortSwitches[i].get();
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->find("Off")->activeSelf());
        press(row);
        EXPECT_EQ(Settings::current().get(ComfortSettings::keyOf(option)), 1) << i;
        EXPECT_TRUE(row->find("On")->activeSelf() && !row->find("Off")->activeSelf()) << i;
        // Each other switch is turned back off, leaving the left-handed layout as the one setting
        // in force for the checks below.
        if (option != ComfortSettings::Option::LeftHanded) press(row);
    }
    EXPECT_EQ(Settings::current().get(SettingKeys::LeftHanded_on), 1);
    // Mirroring moves the anchor to the opposite edge and negates the offset: play goes from
    // anchor 1, offset -73 to anchor 0, offset 73, the same distance from the edge.
    EXPECT_EQ(menu->PlayButton->anchorMin().x, 0) << "the play button is on the left at once";
    EXPECT_FLOAT_EQ(menu->PlayButton->anchoredPosition().x, 73);
    EXPECT_EQ(menu->TaskButton->anchorMin().x, 1) << "and the task button takes the right";
    EXPECT_FLOAT_EQ(menu->TaskButton->anchoredPosition().x, -98);

    press(menu->ComfortBackButton);
    EXPECT_FALSE(menu->ComfortPage->activeSelf());
    // The popup is closed with the comfort page still open, the case in which it could come back
    // on the wrong page.
    press(menu->ComfortButton);
    press(menu->HideSettingButton);
    runFor(MainMenuPanel::popupCloseSeconds + 0.05);
    press(menu->SettingButton);
    EXPECT_FALSE(menu->ComfortPage->activeSelf()) << "the popup opens on its first page";

    // Leaving and coming back slides the buttons out and in on their mirrored side.
    UIManager::Instance().PopPanel();
    runFor(MainMenuPanel::slideSeconds + 0.05);
    EXPECT_FLOAT_EQ(menu->PlayButton->anchoredPosition().x, -390.5f) << "out past the left edge";
    enter();
    EXPECT_FLOAT_EQ(menu->PlayButton->anchoredPosition().x, 73);
    // Changed through the setting rather than the row, so the open panel has to follow the change
    // itself and not its own button handler.
    ComfortSettings::set(ComfortSettings::Option::LeftHanded, false);
    EXPECT_EQ(menu->PlayButton->anchorMin().x, 1);
    EXPECT_FLOAT_EQ(menu->PlayButton->anchoredPosition().x, -73);
}

TEST_F(MainMenuPanelTest, TheLongPressGuideIsForLevelThreeOnlyAndOnce) {
    // The first-entry tutorial and the play button's guide are stored as done, which leaves the
    // long-press guide as the one under test.
    Settings::current().set(SettingKeys::TutorEnterGame, 1);
    Settings::current().set(SettingKeys::tutor1, 1);
    // Level 2 must leave the key unset, the first visit at level 3 sets it, and the second finds
    // it there and keeps it.
    for (int level : {2, 3, 3}) {
        LevelDataMgr::Instance().setCurrentLevelIndex(level);
        // Used only in the failure message, to tell the visit that sets the key from the one that
        // finds it.
        const bool before = Settings::current().hasKey(SettingKeys::ChangeDecorateTutor);
        enter();
        UIManager::Instance().PopPanel();
        runFor(0.5);
        if (level == 2)
            EXPECT_FALSE(Settings::current().hasKey(SettingKeys::ChangeDecorateTutor));
        else
            EXPECT_TRUE(Settings::current().hasKey(SettingKeys::ChangeDecorateTutor))
                << (before ? "kept" : "set");
    }
}

TEST_F(MainMenuPanelTest, ASecondPlayTapBeforeTheLevelLoadsDoesNothing) {
    MainMenuPanel* menu = enter();
    press(menu->PlayButton);
    // The press bypasses the pointer path, so the single event counted below does not depend on
    // input being filtered out first.
    press(menu->PlayButton);
    EXPECT_FALSE(menu->PlayButton->getComponent<Button>()->interactable());
    // Waits past the delay before the level loads, so a second start queued by the second tap
    // would have been counted too.
    runFor(MainMenuPanel::levelDelaySeconds + 0.1);
    EXPECT_EQ(tracked("task_goplay"), 1);
}

} // namespace
