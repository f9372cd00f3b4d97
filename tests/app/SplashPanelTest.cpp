// Start-up: the root, the splash over a loopback server, where it leads, and the compliance notice.
#include "content/ContentFixtures.h"

#include "app/GameRoot.h"
#include "app/SplashPanel.h"
#include "app/SplashScene.h"
#include "compliance/AntiAddictionMgr.h"
#include "compliance/ConfigCN.h"
#include "compliance/WarningPanel.h"
#include "content/NetConfigManager.h"
#include "core/EventMgr.h"
#include "core/SettingKeys.h"
#include "core/UIManager.h"
#include "platform/core/Device.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "scenes/ComplianceScene.h"

using namespace engine;

namespace {

// Each test starts on a bare "home" scene holding one canvas, with the package address pointing at
// the fixture's own server. The configuration holders and the GameRoot are left to the tests,
// because when they appear, and whether a package is served, is what the tests vary. A test can
// open the splash through GameRoot::create(), push it through UIManager or build it directly; what
// it does next is then read from the log, the top panel or the state of its nodes.
class SplashPanelTest : public contenttest::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        BuildSettings::instance().set("packageBaseUrl", server_.base());
        SplashScene::registerWith(engine());
        ComplianceScene::registerWith(engine());
        // A stand-alone canvas takes the place of the real home scene. It must be registered
        // before loadScene below can find it, and ComplianceNoticeFollowsTheStoredSwitch loads it
        // a second time.
        engine().registerScene("home",
                               [](Scene& s) { Node::createUi("Canvas", &s.root())->addComponent<Canvas>(); });
        engine().loadScene("home");
    }
    // The holders whose first entries the splash waits for; they fall back to their packaged copies.
    void startConfiguration() {
        // The holders sit in the persistent scene, so a scene load does not take their
        // configuration away.
        Node* holders = Node::create("Holders", &engine().persistentScene().root());
        holders->addComponent<AntiAddictionMgr>();
        holders->addComponent<NetConfigManager>();
        holders->addComponent<ConfigCN>();
    }
    // Null means that no panel is open or that another kind is on top. A null result therefore
    // shows that the splash is no longer the top panel, not that its node is gone.
    SplashPanel* splash() {
        BasePanel* top = UIManager::Instance().topPanel();
        return top ? dynamic_cast<SplashPanel*>(top) : nullptr;
    }
    bool configured() {
        // The instances are tested before their lists because neither exists until
        // startConfiguration has run. One entry in each list is enough; AntiAddictionMgr is not
        // waited for.
        return ConfigCN::Instance() && !ConfigCN::Instance()->configItemsList.empty() &&
               NetConfigManager::Instance() && !NetConfigManager::Instance()->netItemsList.empty();
    }
};

TEST_F(SplashPanelTest, StaysOneAndAHalfSecondsAfterTheDownloadThenOpensTheStory) {
    server_.serve(SplashPanel::packagePath, contenttest::makeZip({{"a.txt", "x"}}));
    startConfiguration();
    // The configuration is complete before the root exists, so the splash is held up only by the
    // download and its own minimum time.
    ASSERT_TRUE(framesUntil([this] { return configured(); }, 120)) << "the packaged copies arrive fast";
    GameRoot::create();
    frames();
    ASSERT_NE(splash(), nullptr);
    ASSERT_TRUE(framesUntil([this] { return logged("assetBundle used finished"); }));
    // Time is counted from the download's log line, not from the opening of the splash. With a
    // minimum of 1.5 s this stops at 1.4 s, and the 0.2 s below carries it to 1.6 s, just past the
    // end.
    runFor(SplashPanel::minimumSeconds - 0.1);
    EXPECT_NE(splash(), nullptr) << "still up 1.4 s after the download, the configuration long there";
    runFor(0.2);
    EXPECT_TRUE(logged("Exit----"));
    // No ActionPanel can be opened here, so the failure line in the log serves as proof of where
    // the splash tried to go.
    EXPECT_TRUE(logged("cannot open the panel ActionPanel")) << "a first run goes to the opening story";
}

TEST_F(SplashPanelTest, TheTitleIsInTheLanguageOfTheTexts) {
    // French has no title of its own and shows that other languages fall back to the English
    // picture.
    for (auto [language, picture] :
         {std::pair{"English", "titleEN"}, std::pair{"ChineseSimplified", "titleCN"},
          std::pair{"French", "titleEN"}}) {
        SCOPED_TRACE(language);
        Device::setLanguageOverride(language);
        // A new splash is pushed for each language and popped at the end of the round, so each
        // title is chosen under the override set just before it.
        UIManager::Instance().PushPanel(UIPanelType::Splash);
        ASSERT_NE(splash(), nullptr);
        const Image* title = splash()->title.get();
        ASSERT_TRUE(title && title->sprite());
        EXPECT_EQ(title->sprite()->name(), picture);
        UIManager::Instance().PopPanel();
        frames(2);
    }
    Device::setLanguageOverride("");
}

// Nothing is served under the package path, so the request fails. The splash must still reach its
// exit instead of waiting for a package that never comes.
TEST_F(SplashPanelTest, AFailedDownloadOnlyChangesTheLogLine) {
    startConfiguration();
    GameRoot::create();
    ASSERT_TRUE(framesUntil([this] { return logged("assetBundle == null"); }));
    ASSERT_TRUE(framesUntil([this] { return logged("Exit----"); }, 300));
}

TEST_F(SplashPanelTest, WhereTheSplashLeads) {
    struct Case {
        int completedAction, tutorEnterGame;
        const char* panel;
    } cases[] = {{0, 0, "ActionPanel"}, {0, 1, "ActionPanel"}, {1, 0, "MainMenu"}, {1, 1, "MainMenu"}};
    // Only completedAction decides: 0 leads to ActionPanel and 1 to MainMenu, whichever value
    // tutorEnterGame has. Both values of the latter are listed to prove that it has no influence.
    startConfiguration();
    ASSERT_TRUE(framesUntil([this] { return configured(); }, 120));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.completedAction) + "/" + std::to_string(c.tutorEnterGame));
        Settings::current().set(SettingKeys::ComletedAction, c.completedAction);
        Settings::current().set(SettingKeys::TutorEnterGame, c.tutorEnterGame);
        // The log keeps the lines of earlier cases, and each panel is expected twice. The second
        // ActionPanel case, for example, starts at 1 and must end at 2, so only the increase is
        // meaningful.
        const int before = loggedCount(std::string("cannot open the panel ") + c.panel);
        UIManager::Instance().PushPanel(UIPanelType::Splash);
        ASSERT_NE(splash(), nullptr);
        runFor(SplashPanel::minimumSeconds + 0.6);
        EXPECT_EQ(splash(), nullptr);
        EXPECT_EQ(loggedCount(std::string("cannot open the panel ") + c.panel), before + 1);
    }
}

TEST_F(SplashPanelTest, ComplianceNoticeFollowsTheStoredSwitch) {
    Node* holder = Node::create("Anti", &engine().persistentScene().root());
    holder->addComponent<AntiAddictionMgr>();
    // The switch is stored before the splash is built, because the panel takes its first state
    // from it.
    Settings::current().set(SettingKeys::fcmSystemSwitch, 0);
    Node* n = SplashScene::buildSplash(UIManager::Instance().CanvasTransform());
    auto* panel = n->getComponent<SplashPanel>();
    EXPECT_FALSE(panel->FcmBtn->activeSelf());
    EXPECT_FALSE(panel->certificate->activeSelf());
    Settings::current().set(SettingKeys::fcmSystemSwitch, 1);
    // The event carries no value, so the new switch has to be stored before it is raised.
    EventMgr::GetAntiAddictionSwitchAction.raise();
    EXPECT_TRUE(panel->FcmBtn->activeSelf());
    EXPECT_TRUE(panel->certificate->activeSelf());

    // Its button shows the warning, which stays across scene loads and slides away on close.
    panel->ClickOnFcm();
    // A handle turns false once its node is destroyed, so the last check can ask whether the
    // warning is gone without touching a dead node.
    Handle<Node> warning = AntiAddictionMgr::Instance()->warning;
    ASSERT_TRUE(warning);
    runFor(WarningPanel::showSeconds + 0.05);
    EXPECT_NEAR(warning->getComponent<WarningPanel>()->movePanel->anchoredPosition().y, 0, 1e-3f);
    engine().loadScene("home");
    frames();
    ASSERT_TRUE(warning);
    warning->getComponent<WarningPanel>()->HidePanel();
    runFor(WarningPanel::hideSeconds + 0.05);
    EXPECT_FALSE(warning);
}

// create() makes a new root on each call rather than returning the existing one, and Instance()
// follows the latest.
TEST_F(SplashPanelTest, ALaterRootReplacesTheFirstAsInstance) {
    GameRoot* first = GameRoot::create();
    GameRoot* second = GameRoot::create();
    EXPECT_NE(first, second);
    EXPECT_EQ(GameRoot::Instance(), second);
    EXPECT_EQ(second->node().scene(), &engine().persistentScene()) << "it survives scene loads";
}

} // namespace
