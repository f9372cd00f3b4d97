/*
 * Checks the panel stack: which lifecycle calls a push and a pop make and in what order, when a
 * panel is reused or made anew, and how the canvas is looked up. The panels made by the fixture's
 * templates write their calls into one shared list, which the tests compare with the expected
 * sequence. A counter in the templates tells a reused panel from a new one.
 */
#include "support/EngineTest.h"

#include "core/UIManager.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Lives at namespace scope so that panels can write to it without knowing the fixture. It outlasts
// a single test, so SetUp has to clear it.
std::vector<std::string> calls;

// Logs each lifecycle call as its tag plus the event. On exit the hook runs before the node is
// destroyed, so a push made from the hook happens while this panel is still whole.
class TestPanel : public BasePanel {
public:
    std::string tag;
    bool destroyOnExit = false;
    std::function<void()> onExit;
    void OnEnter() override { calls.push_back(tag + ".enter"); }
    void OnPause() override { calls.push_back(tag + ".pause"); }
    void OnResume() override { calls.push_back(tag + ".resume"); }
    void OnExit() override {
        calls.push_back(tag + ".exit");
        if (onExit) onExit();
        if (destroyOnExit) node().destroy();
    }
};

class UIManagerTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
        engine().registerScene("home", [](Scene& s) { Node::createUi("Canvas", &s.root()); });
        engine().loadScene("home");
        made = 0;
        for (const char* name : {"Splash", "MainMenu", "Task"}) {
            std::string tag = name;
            // The tag is copied into the template because the loop variable is gone by the time a
            // panel is made.
            engine().registerTemplate(std::string("UIPanel/") + name + "Panel", [this, tag](Node* parent) {
                ++made;
                Node* n = Node::createUi(tag + "Panel", parent);
                auto* p = n->addComponent<TestPanel>();
                p->tag = tag;
                // MainMenu survives its exit and can be used again; Splash and Task remove
                // themselves, which lets the tests cover both kinds.
                p->destroyOnExit = tag != "MainMenu";
                return n;
            });
        }
    }
    UIManager& ui() { return UIManager::Instance(); }
    // The cast holds because the templates registered above put a TestPanel on their node; a type
    // without one of these templates must not be asked for here.
    TestPanel* panel(UIPanelType t) { return static_cast<TestPanel*>(ui().GetPanel(t)); }
    int made = 0;
};

TEST_F(UIManagerTest, PushAndPopCallTheLifecycleInOrder) {
    ASSERT_TRUE(ui().isUsable());
    ui().PushPanel(UIPanelType::MainMenu);
    EXPECT_EQ(calls, (std::vector<std::string>{"MainMenu.enter"})) << "an empty stack: only enter";
    ui().PushPanel(UIPanelType::Task);
    ui().PopPanel();
    ui().PopPanel();
    EXPECT_EQ(calls, (std::vector<std::string>{"MainMenu.enter", "MainMenu.pause", "Task.enter", "Task.exit",
                                               "MainMenu.resume", "MainMenu.exit"}))
        << "the last pop: exit and no resume";
    calls.clear();
    ui().PopPanel();
    EXPECT_TRUE(calls.empty()) << "popping an empty stack does nothing";
    EXPECT_EQ(ui().panelDict[UIPanelType::MainMenu]->node().parent(), ui().CanvasTransform());
}

TEST_F(UIManagerTest, TheSameTypeTwiceIsOneObjectTwiceOnTheStack) {
    ui().PushPanel(UIPanelType::MainMenu);
    ui().PushPanel(UIPanelType::MainMenu);
    EXPECT_EQ(calls, (std::vector<std::string>{"MainMenu.enter", "MainMenu.pause", "MainMenu.enter"}));
    EXPECT_EQ(ui().stackSize(), 2u);
    // Panels are kept by type, so the second push finds the existing object: it is paused and
    // entered again, and takes a second place on the stack.
    EXPECT_EQ(made, 1);
}

TEST_F(UIManagerTest, APanelThatDestroyedItselfIsMadeAnew) {
    ui().PushPanel(UIPanelType::Task);
    Handle<BasePanel> first(ui().topPanel());
    ui().PopPanel();
    // Gives the destruction requested in OnExit a frame to finish before the handle is read.
    frames(1);
    EXPECT_FALSE(first);
    ui().PushPanel(UIPanelType::Task);
    EXPECT_EQ(made, 2);
    EXPECT_NE(ui().topPanel(), nullptr);
    ui().PopPanel();
    frames(1);
    ui().PushPanel(UIPanelType::Task);
    EXPECT_EQ(made, 3) << "the stale entry is kept, so every request makes a new one";
}

TEST_F(UIManagerTest, ANestedPushDuringExitEntersThenResumes) {
    ui().PushPanel(UIPanelType::Task);
    panel(UIPanelType::Task)->onExit = [this] { ui().PushPanel(UIPanelType::MainMenu); };
    calls.clear();
    // Task is off the stack before its exit hook runs, so the nested push finds nothing to pause
    // and MainMenu just enters. The outer pop then resumes whatever is on top, which is the panel
    // that has just entered.
    ui().PopPanel();
    EXPECT_EQ(calls, (std::vector<std::string>{"Task.exit", "MainMenu.enter", "MainMenu.resume"}));
    EXPECT_EQ(ui().stackSize(), 1u);
}

TEST_F(UIManagerTest, TheCanvasIsFoundAgainAfterASceneChange) {
    // Identity by handle and instance id: a new node may take the old one's freed address.
    Handle<Node> before(ui().CanvasTransform());
    ASSERT_TRUE(before);
    // The id has to be read now, because the handle is empty once the scene has been replaced.
    const uint64_t beforeId = before->instanceId();
    engine().loadScene("home");
    EXPECT_FALSE(before) << "the old canvas went with its scene";
    Node* after = ui().CanvasTransform();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->instanceId(), beforeId);
    EXPECT_EQ(after, engine().findNode("Canvas"));
}

TEST_F(UIManagerTest, ATypeWithoutTemplateFailsThePush) {
    ui().PushPanel(UIPanelType::Play); // no row in the table
    EXPECT_EQ(ui().stackSize(), 0u);
    ui().PushPanel(UIPanelType::GetMoreStars); // a row, but no template registered
    EXPECT_EQ(ui().stackSize(), 0u);
}

} // namespace
