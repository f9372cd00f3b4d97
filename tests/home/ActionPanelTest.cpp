// The opening picture story: its length in game time, the language of its pictures, its one end.
#include "core/SettingKeys.h"
#include "support/EngineTest.h"

#include "characters/BaseTools.h"
#include "core/UIManager.h"
#include "home/ActionPanel.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/input/PanController.h"
#include "platform/input/PinchZoomController.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "scenes/ActionScene.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

namespace fs = std::filesystem;
using Pictures = std::vector<std::shared_ptr<Sprite>>;

// Sets the stage the story needs: a settings file in a folder of its own, a fixed language, a
// canvas, the home and tutorial cameras and BaseTools. The main menu has no template here, so
// opening it fails with a log line, and that line is how the tests see that the story has ended.
class ActionPanelTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The variable can move the test files elsewhere; without it the system's temporary folder
        // is used.
        const char* base = std::getenv("MIRA_TEST_TMP");
        dir_ = fs::path(base ? base : fs::temp_directory_path().string()) /
               ("action-" + std::to_string(getpid()));
        // An earlier process may have had the same id, and a story flag left in its store would
        // change the result.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The store is a real file so that storedOnDisk can open it a second time and see what has
        // been written.
        Settings::setCurrent(std::make_unique<Settings>(storePath()));
        Device::setLanguageOverride("English");
        // The sink holds this and writes to log_, so TearDown has to remove it before the fixture
        // goes.
        sink_ = Log::addSink([this](LogLevel, std::string_view line) { log_.emplace_back(line); });
        ActionScene::registerWith(engine());
        Node::createUi("Canvas")->addComponent<Canvas>();

        Node* homeCamera = Node::create("Main Camera");
        homeCamera->addComponent<Camera>();
        pan = homeCamera->addComponent<PanController>();
        zoom = homeCamera->addComponent<PinchZoomController>();
        Node* tutorCamera = Node::create("Tutor Camera");
        tutorCamera->addComponent<Camera>();
        // Starts switched off, so finding it active after the story shows that ending the story
        // switched the cameras.
        tutorCamera->setActive(false);
        tools = Node::create("BaseTools")->addComponent<BaseTools>();
        tools->MainSceneCamera = homeCamera->getComponent<Camera>();
        tools->TutorCamera = tutorCamera->getComponent<Camera>();
        frames();
    }
    void TearDown() override {
        Log::removeSink(sink_);
        Device::setLanguageOverride("");
        EngineTest::TearDown();
        // Comes last, after the engine's own teardown, because the settings file lies in this
        // folder.
        fs::remove_all(dir_);
    }
    std::string storePath() const { return (dir_ / "settings.db").string(); }

    // Three plain pictures in both languages, so a picture on screen says its index.
    static Pictures threePictures() {
        Pictures p;
        // No texture is given: the tests compare pointers, so three separate sprite objects are
        // all they need.
        for (int i = 0; i < 3; ++i)
            p.push_back(Sprite::create(nullptr, {0, 0, 300, 400}));
        return p;
    }
    // The panel from its template, its pictures replaced, then pushed.
    ActionPanel* startStory(const Pictures& pictures) {
        // GetPanel makes the panel without entering it, which leaves time to replace the picture
        // lists. The push below then enters this same object with the new lists.
        auto* panel = dynamic_cast<ActionPanel*>(UIManager::Instance().GetPanel(UIPanelType::ActionPanel));
        EXPECT_NE(panel, nullptr);
        // A fatal gtest assertion cannot be used in a function that returns a value, so the null
        // case is reported above and left here by hand.
        if (!panel) return nullptr;
        panel->cn_images = pictures;
        panel->en_images = pictures;
        UIManager::Instance().PushPanel(UIPanelType::ActionPanel);
        return panel;
    }
    // Counts the attempts to open the main menu through the error line each failed attempt writes.
    // It depends on the wording of that message.
    int menuPushes() const {
        int n = 0;
        for (const auto& line : log_)
            if (line.find("cannot open the panel MainMenu") != std::string::npos) ++n;
        return n;
    }
    // Opens a second store on the same file, so the answer is what has reached the disk and not
    // what the current store keeps in memory.
    int storedOnDisk(const engine::SettingKey<int>& key) const { return Settings(storePath()).get(key); }

    PanController* pan = nullptr;
    PinchZoomController* zoom = nullptr;
    BaseTools* tools = nullptr;

private:
    fs::path dir_;
    int sink_ = 0;
    std::vector<std::string> log_;
};

TEST_F(ActionPanelTest, ThreePicturesCrossFadeForTenSecondsThenTheMenuOpens) {
    const Pictures pictures = threePictures();
    // Kept as a handle because the panel destroys itself at the end and the test asks afterwards
    // whether it is gone.
    Handle<ActionPanel> panel = startStory(pictures);
    ASSERT_TRUE(panel);
    EXPECT_EQ(storedOnDisk(SettingKeys::ComletedAction), 1)
        << "written at once: a kill now never shows it again";
    EXPECT_FALSE(pan->allowUserPan);
    EXPECT_TRUE(zoom->allowUserMove) << "the zoom is left alone";

    // Wait 2, fade 2, wait 2, fade 2, wait 2: image2 fades the next picture in over image1.
    struct Sample {
        // The time counts from the start of the story; below and above are the picture indexes in
        // image1 and image2. At 3 s, halfway through the first fade, they are 0 and 1; at 5 s the
        // fade is over and both images hold picture 1.
        double at;
        int below, above;
        bool fading;
    } samples[] = {{1, 0, 0, false}, {3, 0, 1, true}, {5, 1, 1, false}, {7, 1, 2, true}, {9, 2, 2, false}};
    double now = 0;
    for (const Sample& s : samples) {
        // runFor takes a length and the samples are points in time, so the time already run is
        // subtracted.
        runFor(s.at - now);
        now = s.at;
        SCOPED_TRACE("at " + std::to_string(s.at) + " s");
        EXPECT_EQ(panel->image1->sprite(), pictures[size_t(s.below)]);
        EXPECT_EQ(panel->image2->sprite(), pictures[size_t(s.above)]);
        const float alpha = panel->image2->color().a;
        if (s.fading) {
            EXPECT_GT(alpha, 0.05f);
            EXPECT_LT(alpha, 0.95f);
        } else {
            EXPECT_FLOAT_EQ(alpha, 1);
        }
    }
    // Three waits and two fades of 2 s make 10 s. From 9 s this runs one second less one frame, so
    // the next single frame has to end the story.
    runFor(10 - kFrame - now);
    EXPECT_EQ(menuPushes(), 0) << "one frame before 10 s";
    EXPECT_EQ(UIManager::Instance().topPanel(), panel.get());
    frames();
    EXPECT_EQ(menuPushes(), 1) << "at 10 s";
    EXPECT_EQ(UIManager::Instance().stackSize(), 0u);
    EXPECT_FALSE(panel) << "the panel destroys itself on exit";
    EXPECT_TRUE(pan->allowUserPan);
    EXPECT_TRUE(tools->TutorCamera->node().activeSelf()) << "the first-entry tutorial is not done yet";
    EXPECT_FALSE(tools->MainSceneCamera->node().activeSelf());
}

TEST_F(ActionPanelTest, PicturesFollowTheDeviceLanguage) {
    struct Case {
        const char* language;
        bool chinese;
    } cases[] = {
        {"ChineseSimplified", true}, {"ChineseTraditional", true}, {"English", false}, {"Japanese", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the push, since the panel picks its list when it enters; a later change would
        // not show in currentImages.
        Device::setLanguageOverride(c.language);
        UIManager::Instance().PushPanel(UIPanelType::ActionPanel);
        auto* panel = dynamic_cast<ActionPanel*>(UIManager::Instance().topPanel());
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->cn_images.size(), size_t(ActionScene::storyPictures));
        ASSERT_EQ(panel->en_images.size(), size_t(ActionScene::storyPictures));
        for (int i = 0; i < ActionScene::storyPictures; ++i) {
            EXPECT_TRUE(panel->cn_images[size_t(i)]) << "story picture " << i + 1 << " in Chinese";
            EXPECT_TRUE(panel->en_images[size_t(i)]) << "story picture " << i + 1 << " in English";
            // Guards against one language's pictures being loaded into both lists, which the
            // language check below could not notice.
            EXPECT_NE(panel->cn_images[size_t(i)], panel->en_images[size_t(i)]);
        }
        EXPECT_EQ(panel->currentImages, c.chinese ? panel->cn_images : panel->en_images);
        EXPECT_EQ(panel->image1->sprite(), panel->currentImages.front());
        // Skipping ends this story and the frame lets the panel go, so the next language starts
        // with an empty stack and a fresh panel.
        panel->OnClickBtnSkipCallback();
        frames();
    }
    // Four languages, four skips, one menu each.
    EXPECT_EQ(menuPushes(), 4);
}

TEST_F(ActionPanelTest, AnEmptyListEndsTheStoryAtOnce) {
    // Without pictures there is nothing to show or wait for, yet the whole ending must still
    // happen: the menu opens, the panel goes and the story is stored as seen.
    Handle<ActionPanel> panel = startStory({});
    frames();
    EXPECT_EQ(menuPushes(), 1);
    EXPECT_EQ(UIManager::Instance().stackSize(), 0u);
    EXPECT_FALSE(panel);
    EXPECT_EQ(storedOnDisk(SettingKeys::ComletedAction), 1);
}

TEST_F(ActionPanelTest, SkippingMidFadeEndsTheStoryOnce) {
    // Marks the first-entry tutorial as done, so this story must end without the switch to the
    // tutorial camera.
    Settings::current().set(SettingKeys::TutorEnterGame, 1);
    Handle<ActionPanel> panel = startStory(threePictures());
    // With a wait and a fade of 2 s each this stops at 3 s, in the middle of the first fade, while
    // its tween is alive.
    runFor(panel->waitTime + panel->animTime / 2);
    ASSERT_TRUE(panel->tween && panel->tween->isAlive()) << "mid-fade";

    // A double tap in one frame.
    Button* skip = panel->node().find("SkipButton")->getComponent<Button>();
    skip->onClick.raise();
    // Comes before another frame has run, so the first skip has already ended the story but both
    // taps belong to one frame. The second must not open the menu again.
    skip->onClick.raise();
    EXPECT_EQ(menuPushes(), 1);
    // Longer than the whole 10 s story, so a wait or fade that outlived the skip would have shown
    // itself by now.
    runFor(12);
    EXPECT_EQ(menuPushes(), 1) << "neither the fade nor the waits end it again";
    EXPECT_EQ(UIManager::Instance().stackSize(), 0u);
    EXPECT_FALSE(panel);
    EXPECT_TRUE(tools->MainSceneCamera->node().activeSelf()) << "tutorial done: the home camera stays";
    EXPECT_FALSE(tools->TutorCamera->node().activeSelf());
}

} // namespace
