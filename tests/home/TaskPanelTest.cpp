// The task panel over a bare home: the panel stack, the task manager, the furniture replacement and the
// notification layer, all in game time.
#include "core/SettingKeys.h"
#include "support/EngineTest.h"
#include "support/RecordingNative.h"

#include "characters/BaseTools.h"
#include "core/GameDataMgr.h"
#include "core/UIManager.h"
#include "home/GetMoreStarsPanel.h"
#include "home/MainMenuPanel.h"
#include "home/NewTasks.h"
#include "home/Notification.h"
#include "home/ReplaceItemManager.h"
#include "home/TaskCell.h"
#include "home/TaskCellAnimController.h"
#include "home/TaskManager.h"
#include "home/TaskPanel.h"
#include "home/TaskPanelView.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/settings/Settings.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/MainMenuScene.h"
#include "scenes/TaskScene.h"
#include "scenes/TutorialScene.h"
#include "tutorial/TutorMgr.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// One day of three single-task series, so all three are on offer at once; F2 unlocks floor 2.
const char* kConfig = R"({"TaskList": [{"days": "d", "day_Task": [
  {"taskSeries": [{"taskID": "A1", "taskType": 1, "taskIconName": "1loushafa0", "taskSpendStar": 2,
                   "taskDescribe": "task_sofa", "taskItemChange": "1loushafa0"}]},
  {"taskSeries": [{"taskID": "B1", "taskType": 2, "taskSpendStar": 3}]},
  {"taskSeries": [{"taskID": "F2", "taskType": 1, "taskSpendStar": 5, "taskRoomID": "2lou"}]}]}]})";

// The fixture loads a small home built from bare nodes and then drives the real panels over it. A
// test that opens the panel first calls tasks(), which sets the star balance and the three tasks
// on offer, and then open(), which pushes the panel and returns its view. Timing checks advance
// game time with frames() and runFor(), so animation lengths are taken from the classes' own
// constants.
class TaskPanelTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Installed before the scene loads, so tracking events sent during the load are recorded
        // too. Nothing in this fixture clears the recording, so counts cover the whole test.
        native = &mira::test::RecordingNative::install();
        MainMenuScene::registerWith(engine());
        TaskScene::registerWith(engine());
        engine().registerScene("home", [](Scene& s) {
            Node::createUi("Canvas", &s.root())->addComponent<Canvas>();
            auto* cam = Node::create("Main Camera", &s.root())->addComponent<Camera>();
            auto* tools = Node::create("BaseTools", &s.root())->addComponent<BaseTools>();
            tools->MainSceneCamera = cam;
            Node::create("TaskManager", &s.root())->addComponent<TaskManager>();
            Node::create("ReplaceItemManager", &s.root())->addComponent<ReplaceItemManager>();
            TaskScene::buildNotification(&s.root(), nullptr);
        });
        engine().loadScene("home");
        // The lines below look up the canvas and BaseTools, and the scene builder above makes
        // both, so the load has to take effect first.
        frames();
        // The menu's star counter, where the task stars fly from.
        Node* counter = Node::createUi("Starbg", UIManager::Instance().CanvasTransform(), {120, 120});
        counter->addComponent<Image>();
        counter->setAnchoredPosition({-500, 800});
        // Starting a task sends a star from this node's position, and the start test compares the
        // two.
        BaseTools::Instance()->starObject = counter;
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp(): the recorder went in after the base fixture and
        // comes out before it.
        mira::test::RecordingNative::uninstall();
        EngineTest::TearDown();
    }
    // The balance is stored before the data manager is reset, so that its fresh Init() runs with
    // the new value already in the settings. The task configuration is loaded last. The three
    // tasks cost 2, 3 and 5 stars, so 10 pays for all of them, 2 for A1 alone and 0 for none.
    TaskManager& tasks(int stars) {
        Settings::current().set(SettingKeys::allStar, stars);
        GameDataMgr::resetForTests();
        GameDataMgr::Instance().Init();
        TaskManager& manager = *TaskManager::Instance();
        manager.LoadTaskConfig(kConfig);
        return manager;
    }
    // Opens the panel; the rows are made when its list starts.
    TaskPanelView& open() {
        UIManager::Instance().PushPanel(UIPanelType::Task);
        frames(2);
        return *TaskPanelView::Instance();
    }
    // Returns null for a task that has no row, which is how the tests see that a row has left the
    // list. The pointer does not keep the cell alive, so it must not be used once the row may have
    // been destroyed.
    static TaskCell* row(TaskPanelView& view, const std::string& taskID) {
        auto it = view.taskPanelView_dic.find(taskID);
        return it == view.taskPanelView_dic.end() ? nullptr : it->second.get();
    }
    static float y(const TaskCell* cell) { return cell->node().anchoredPosition().y; }
    // Counts the recorded calls whose first argument is this event name; the second argument, the
    // properties, is not looked at.
    int tracked(const std::string& event) const {
        int n = 0;
        for (const auto& args : native->argsOf("logThinkingDataEvent"))
            if (args[0] == event) ++n;
        return n;
    }
    // Null when no star is in flight. The star is searched for by name on the notification layer's
    // canvas, not in the panel.
    static Node* flyingStar() {
        Node* layer = Notification::Instance()->canvans.get();
        return layer->find("FlyStar");
    }

    mira::test::RecordingNative* native = nullptr;
};

TEST_F(TaskPanelTest, RowsShowTheTasksOnOfferAndAllButTheFirstRiseOnce) {
    tasks(10);
    TaskPanelView& view = open();
    ASSERT_EQ(view.taskPanelView_dic.size(), 3u);
    std::vector<std::string> order;
    for (const auto& [id, cell] : view.taskPanelView_dic)
        order.push_back(id);
    // A1, B1, F2 is both the order of the configuration and the alphabetical one, so this check
    // does not tell the two apart.
    EXPECT_EQ(order, (std::vector<std::string>{"A1", "B1", "F2"}));
    TaskCell* a1 = row(view, "A1");
    EXPECT_EQ(a1->taskName->text(), TaskCell::nameKey("A1")) << "a name from the language table (none here)";
    EXPECT_EQ(a1->StarsText->text(), "2");
    EXPECT_TRUE(a1->taskStartButton->activeSelf());
    EXPECT_FALSE(a1->completeGO->node().activeSelf());
    EXPECT_EQ(TaskManager::Instance()->acceptedTask_Dic.at("A1").taskCell.get(), &a1->node());
    EXPECT_EQ(view.TaskCell(), &a1->node());

    // Heights are read before the rise and compared as differences, so the test does not depend on
    // where the list places its rows.
    const float first = y(a1), second = y(row(view, "B1")), third = y(row(view, "F2"));
    runFor(TaskCell::moveUpSeconds + 0.05);
    EXPECT_FLOAT_EQ(y(a1), first);
    EXPECT_NEAR(y(row(view, "B1")) - second, TaskCell::moveUpDistance, 1e-3f);
    EXPECT_NEAR(y(row(view, "F2")) - third, TaskCell::moveUpDistance, 1e-3f);
    runFor(TaskPanelView::moveUpWaitSeconds + 0.1);
    EXPECT_NEAR(y(row(view, "B1")) - second, TaskCell::moveUpDistance, 1e-3f) << "the layout keeps the place";
    // World up is positive, so the third row being one step lower gives a negative difference.
    EXPECT_NEAR(y(row(view, "F2")) - y(row(view, "B1")), -TaskCell::moveUpDistance, 1e-3f);
}

TEST_F(TaskPanelTest, ACompletedRowIsStampedOnceThenSlidesAwayAndTheOthersMoveUp) {
    TaskManager& manager = tasks(10);
    // The task is completed before the panel opens, so the panel finds a completion waiting to be
    // shown. That wait is kept in two places, a settings key and completeTask_List, and opening
    // the panel must empty both or the row would be stamped again next time.
    manager.SetTaskCompleteState(*TaskEventArgs::fromData(manager.acceptedTask_Dic.at("A1")));
    const auto key = SettingKeys::taskBtnState("A1");
    ASSERT_TRUE(Settings::current().hasKey(key));

    TaskPanelView& view = open();
    TaskCell* done = row(view, "A1");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(view.TaskCell(), &done->node()) << "the completed row comes first";
    EXPECT_FALSE(done->taskStartButton->activeSelf());
    EXPECT_FALSE(Settings::current().hasKey(key));
    EXPECT_TRUE(manager.completeTask_List.empty());
    EXPECT_NEAR(done->node().anchoredPosition().x, TaskCell::slideFromX, 1e-3f)
        << "slides from where it stands";
    // The handle turns false when the node is destroyed. The raw cell pointer cannot tell that, so
    // the checks after the row has left the list use the handle.
    Handle<Node> doneNode(&done->node());
    const float b1 = y(row(view, "B1")), f2 = y(row(view, "F2"));

    runFor(TaskCell::stampDelaySeconds - 0.1);
    EXPECT_FALSE(done->completeGO->node().activeSelf());
    // This brings the time to 0.05 s past the stamp delay, after the check 0.1 s short of it.
    runFor(0.15);
    EXPECT_TRUE(done->completeGO->node().activeSelf());
    EXPECT_EQ(done->completeGO->mySkg->currentAnimationName(), "animation");

    // The runs so far add up to the stamp delay plus 0.05 s, so this one ends 0.05 s after
    // completedShowSeconds. The row is out of the dictionary by then, but its node is still alive
    // and sliding.
    runFor(TaskPanelView::completedShowSeconds - TaskCell::stampDelaySeconds);
    EXPECT_EQ(row(view, "A1"), nullptr) << "leaves the list after 0.65 s";
    EXPECT_TRUE(doneNode);
    // The two remaining rows start one after the other, so the time covers one gap between rows
    // and one full move.
    runFor(TaskPanelView::betweenRowsSeconds + TaskCell::moveUpSeconds);
    EXPECT_NEAR(y(row(view, "B1")) - b1, TaskCell::moveUpDistance, 1e-3f);
    EXPECT_NEAR(y(row(view, "F2")) - f2, TaskCell::moveUpDistance, 1e-3f);
    runFor(TaskCell::slideAwaySeconds);
    EXPECT_FALSE(doneNode) << "slid away and destroyed";
    runFor(0.1);
    EXPECT_NEAR(y(row(view, "B1")) - b1, TaskCell::moveUpDistance, 1e-3f) << "the layout keeps the place";

    UIManager::Instance().PopPanel();
    runFor(0.5);
    TaskPanelView& again = open();
    EXPECT_EQ(row(again, "A1"), nullptr) << "a completion shows once";
    EXPECT_EQ(again.taskPanelView_dic.size(), 2u);
}

TEST_F(TaskPanelTest, TheFirstOpeningWithAPayableTaskGuidesToTheFirstRowUntilItIsStarted) {
    // The guide needs its manager, which the fixture's home does not contain. It goes under the
    // persistent scene's root, apart from the home scene.
    TutorialScene::buildTutorMgr(&engine().persistentScene().root());
    tasks(2); // pays for A1 only
    TaskPanelView& view = open();
    runFor(TaskPanel::popSeconds + 0.05);
    std::vector<int> steps;
    // The properties arrive as a JSON string in the second argument. Collecting every step into a
    // list proves that step 5 is reported and that it is reported only once.
    for (const auto& args : native->argsOf("logThinkingDataEvent"))
        if (args[0] == "guide_finish")
            steps.push_back(nlohmann::json::parse(args[1].get<std::string>())["step"]);
    EXPECT_EQ(steps, std::vector<int>{5});
    TutorMgr* guide = TutorMgr::Instance();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->UnlockTutorStep, 1);
    EXPECT_TRUE(guide->parent->activeSelf());

    row(view, "A1")->taskStartButton->getComponent<Button>()->onClick.raise();
    EXPECT_EQ(guide->UnlockTutorStep, 2);
}

// The two cases sit on either side of the price of F2: 5 stars equal it and must start the task, 4
// are one short and must be refused.
struct StartCase {
    int stars; // F2 costs 5
    bool starts;
};

class TaskStartTest : public TaskPanelTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TaskStartTest, AStartCoveredByTheStarsFliesAStarThenHandsTheTaskOverOnce) {
    const StartCase c = GetParam();
    tasks(c.stars);
    TaskCell* floor = row(open(), "F2");
    Button* start = floor->taskStartButton->getComponent<Button>();
    start->onClick.raise();
    if (!c.starts) {
        EXPECT_NE(dynamic_cast<GetMoreStarsPanel*>(UIManager::Instance().topPanel()), nullptr);
        EXPECT_EQ(tracked("task_requirestar"), 1);
        EXPECT_TRUE(start->interactable());
        EXPECT_EQ(flyingStar(), nullptr);
        // Waits as long as a real start would take, so a hand-over that was merely delayed would
        // also be caught.
        runFor(TaskCell::flightSeconds + TaskCell::buttonShrinkSeconds + 0.1);
        EXPECT_EQ(ReplaceItemManager::Instance()->taskEventarg, nullptr);
        return;
    }
    Node* star = flyingStar();
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(start->interactable()) << "no second start during the flight";
    // Checked before any time passes, while the star still stands on the counter it leaves from.
    EXPECT_LT((star->position() - BaseTools::Instance()->starObject->position()).length(), 1e-3f);
    runFor(TaskCell::flightSeconds * 0.5);
    EXPECT_EQ(ReplaceItemManager::Instance()->taskEventarg, nullptr) << "not during the flight";
    // Together with the first half this makes the whole flight, the button's shrinking and 0.05 s
    // to spare. The task is handed over only after that.
    runFor(TaskCell::flightSeconds * 0.5 + TaskCell::buttonShrinkSeconds + 0.05);
    EXPECT_EQ(flyingStar(), nullptr);
    const auto& handed = ReplaceItemManager::Instance()->taskEventarg;
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->taskID, "F2");
    EXPECT_EQ(handed->taskRoomID, "2lou");
    EXPECT_EQ(tracked("task_startclick"), 1);
    EXPECT_EQ(tracked("task_requirestar"), 0);
}

INSTANTIATE_TEST_SUITE_P(ExactAndOneShort, TaskStartTest,
                         ::testing::Values(StartCase{5, true}, StartCase{4, false}));

// The balance is 0 here, so announcing tasks does not depend on being able to pay for them.
TEST_F(TaskPanelTest, AnnouncedTasksFlyInOneCardEveryOneAndAHalfSeconds) {
    TaskManager& manager = tasks(0);
    std::vector<std::shared_ptr<TaskEventArgs>> announced;
    for (const auto& [id, task] : manager.acceptedTask_Dic)
        announced.push_back(TaskEventArgs::fromData(task));
    manager.acceptedTask_List = announced;
    manager.CreatNewTask();
    Node* layer = Notification::Instance()->canvans.get();
    // Collects the cards afresh at each call, so a destroyed card drops out of the count.
    auto cards = [layer] {
        std::vector<NewTasks*> out;
        layer->getComponentsInChildren(out);
        return out;
    };
    frames();
    ASSERT_EQ(cards().size(), 1u);
    NewTasks* first = cards()[0];
    EXPECT_NE(first->taskIcon->sprite(), nullptr) << "TaskIcon/1loushafa0";
    runFor(NewTasks::inSeconds + NewTasks::settleSeconds + NewTasks::uprightSeconds);
    EXPECT_NEAR((first->node().anchoredPosition() - first->endRectPos).length(), 0, 1e-3f);
    EXPECT_NEAR(first->node().localEulerAngles().z, 0, 1e-3f);

    // Cards start at 0, 1.5 and 3.0 s. At 3.1 s two are shown although three have started, so the
    // first has gone by then, and at 4.45 s only the third is left. The list is emptied between
    // 4.45 and 4.6 s, one interval after the last card starts and while that card is still on
    // show.
    const struct {
        double at;     // seconds since the announcement
        size_t shown;  // cards alive
        bool listKept; // the announcement list is not yet emptied
    } timeline[] = {{1.45, 1, true}, {1.6, 2, true},  {3.1, 2, true},
                    {4.45, 1, true}, {4.6, 1, false}, {5.0, 0, false}};
    // The time already spent: the three phases of the first card plus the one frame before them,
    // at 60 frames a second. Each step then runs only the difference to its own time.
    double now = NewTasks::inSeconds + NewTasks::settleSeconds + NewTasks::uprightSeconds + 1.0 / 60;
    for (const auto& step : timeline) {
        runFor(step.at - now);
        now = step.at;
        SCOPED_TRACE(step.at);
        EXPECT_EQ(cards().size(), step.shown);
        EXPECT_EQ(!manager.acceptedTask_List.empty(), step.listKept);
    }
}

// Where a node's rect is, in world units (y up).
Rect worldRect(const Node& n) {
    const Rect r = n.rect();
    // Two opposite corners are enough for a node that is not rotated; the minimum and the absolute
    // value keep the size positive if a scale mirrors it.
    const Vec2 a = n.transformPoint(r.min()), b = n.transformPoint(r.max());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

TEST_F(TaskPanelTest, TheWindowLeavesTheMenusStarCounterInViewOnEveryScreenShape) {
    tasks(10);
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size is set before the panels are pushed, so both are laid out for the new shape.
        // The widths are 0.56, 0.46 and 0.75 of the heights.
        Screen::setSize(w, h);
        UIManager::Instance().PushPanel(UIPanelType::MainMenu);
        runFor(MainMenuPanel::slideSeconds + 0.05);
        open();
        runFor(TaskPanel::popSeconds + 0.05);
        Node* canvas = UIManager::Instance().CanvasTransform();
        // This is the counter of the menu panel pushed above, not the Starbg node that the fixture
        // adds.
        Node* counter = canvas->findDeep("StarImage");
        Node* window = canvas->find("TaskPanel/BG");
        ASSERT_TRUE(counter && window);
        const Rect screen = worldRect(*canvas), star = worldRect(*counter);
        // The close button and the header are measured on their own because a child can reach
        // beyond its parent's rectangle.
        const Rect parts[] = {worldRect(*window), worldRect(*window->find("CloseButton")),
                              worldRect(*window->find("Header"))};
        for (const Rect& part : parts) {
            EXPECT_LE(part.yMax(), star.yMin()) << "under the star counter";
            EXPECT_GE(part.yMin(), screen.yMin());
            EXPECT_GE(part.xMin(), screen.xMin());
            EXPECT_LE(part.xMax(), screen.xMax());
        }
        // Two panels were pushed, so two are popped; the next shape then starts from an empty
        // stack.
        UIManager::Instance().PopPanel();
        UIManager::Instance().PopPanel();
        frames(2);
    }
}

} // namespace
