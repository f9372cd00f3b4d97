/*
 * Runs a TaskManager over a two-day JSON config and checks which tasks are on offer, what
 * finishing one changes, and when the day moves on. Each run stores stars and day, reloads
 * GameDataMgr from them, creates the manager and hands it the config text. Play is then imitated
 * through MesCallBack: Check reports a played change and ShowDialogueUI opens a day. The effects
 * are read from the manager's lists, the stored settings, the star balance and the recorded native
 * calls.
 */
#include "core/SettingKeys.h"
#include "support/EngineTest.h"
#include "support/RecordingNative.h"

#include "characters/DialogueWindow.h"
#include "characters/MesCallBack.h"
#include "core/GameDataMgr.h"
#include "core/UIManager.h"
#include "home/TaskManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"

#include <string>
#include <vector>

using namespace engine;
using mira::test::RecordingNative;

namespace {

// Day 0: series [A1, A2] and [B1]. Day 1: three single-task series, the last one Normal.
const char* kConfig = R"({"TaskList": [
  {"days": "first", "day_Task": [
    {"taskSeries": [
      {"taskID": "A1", "taskType": 1, "taskIconName": "sofa", "taskSpendStar": 2, "taskDescribe": "task_sofa",
       "taskItemChange": "1loushafa0", "taskRoomID": ""},
      {"taskID": "A2", "taskType": 2, "taskSpendStar": 3}]},
    {"taskSeries": [{"taskID": "B1", "taskType": 1, "taskSpendStar": 1, "taskRoomID": "2lou"}]}]},
  {"days": "second", "day_Task": [
    {"taskSeries": [{"taskID": "C30", "taskType": 2, "taskSpendStar": 30}]},
    {"taskSeries": [{"taskID": "C45", "taskType": 1, "taskSpendStar": 45}]},
    {"taskSeries": [{"taskID": "N", "taskType": 0, "taskSpendStar": 100}]}]}
]})";

// Reduces event records to their ids in list order, so that expectations can compare order as well
// as content.
std::vector<std::string> idsOf(const std::vector<std::shared_ptr<TaskEventArgs>>& list) {
    std::vector<std::string> ids;
    ids.reserve(list.size());
    for (auto& e : list)
        ids.push_back(e->taskID);
    return ids;
}

// Builds the record that reports a played change. Only id, type and cost are filled in; the other
// fields keep their defaults.
std::shared_ptr<TaskEventArgs> played(const std::string& taskID, TasksType type, int cost) {
    auto e = std::make_shared<TaskEventArgs>();
    e->taskID = taskID;
    e->taskType = type;
    e->taskSpendStar = cost;
    return e;
}

// Holds one manager at a time. Tests go through startRun, which replaces the previous manager, so
// several runs can follow each other in one test.
class TaskManagerTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        native = &RecordingNative::install();
        // No packaged files: a manager starts empty and takes only the texts given here.
        savedRoots = Resources::roots();
        Resources::setRoots({});
        sink = Log::addSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink's lambda captures this fixture, so it is detached before anything else is taken
        // down.
        Log::removeSink(sink);
        Resources::setRoots(savedRoots);
        RecordingNative::uninstall();
        EngineTest::TearDown();
    }
    // A new run: the stored stars and day as given, the manager started over the text.
    TaskManager* startRun(int stars, int day = 0, const std::string& config = kConfig) {
        // The previous manager is destroyed first, so that it does not answer the callbacks meant
        // for the new one.
        if (manager) manager->node().destroy();
        // Stars and day must be stored before Init, which loads them into the fresh GameDataMgr.
        Settings::current().set(SettingKeys::allStar, stars);
        Settings::current().set(SettingKeys::_curDays, day);
        GameDataMgr::resetForTests();
        GameDataMgr::Instance().Init();
        manager =
            Node::create("TaskManager", &engine().persistentScene().root())->addComponent<TaskManager>();
        // Lets the new manager start before it gets its text. Warnings logged up to here are then
        // dropped, so a test counts only those of LoadTaskConfig.
        frames();
        warnings.clear();
        manager->LoadTaskConfig(config);
        return manager;
    }
    std::vector<std::string> offered() const {
        std::vector<std::string> ids;
        for (auto& [taskID, task] : manager->acceptedTask_Dic)
            ids.push_back(taskID);
        return ids;
    }
    // What CreatNewTask announces now.
    std::vector<std::string> announced() {
        // An event raised with an empty list leaves a marker, while an event not raised leaves ids
        // empty. Expecting Ids{} therefore means that nothing was raised at all. The handler
        // refers to the local list and is removed before returning.
        std::vector<std::string> ids;
        auto token =
            manager->CreatNewTaskTips.add([&](const std::vector<std::shared_ptr<TaskEventArgs>>& list) {
                ids = idsOf(list);
                if (ids.empty()) ids.push_back("<raised empty>");
            });
        manager->CreatNewTask();
        manager->CreatNewTaskTips.remove(token);
        return ids;
    }
    std::vector<std::string> savedRoots;
    RecordingNative* native = nullptr;
    TaskManager* manager = nullptr;
    int sink = 0;
    std::vector<std::string> warnings;
};

using Ids = std::vector<std::string>;

TEST_F(TaskManagerTest, TheStorysReturnToTheMenuAnnouncesTheNewTasksOfTheInstanceOnly) {
    startRun(10);
    TaskManager* first = manager;
    first->acceptedTask_List = {played("A1", TasksType::AUTOMATIC, 2)};
    // Both managers are alive now, but the one made last is the instance. The lists hold different
    // ids, so the result tells which of them announced.
    auto* later = Node::create("later")->addComponent<TaskManager>();
    later->acceptedTask_List = {played("B1", TasksType::AUTOMATIC, 1)};
    Ids heard;
    for (TaskManager* m : {first, later})
        m->CreatNewTaskTips.add([&](const std::vector<std::shared_ptr<TaskEventArgs>>& list) {
            const Ids ids = idsOf(list);
            heard.insert(heard.end(), ids.begin(), ids.end());
        });
    DialogueWindow::ClosedToMenu.raise();
    EXPECT_EQ(heard, Ids{"B1"}) << "the instance, the last made, announces; once";
    later->node().destroy();
    // The destroyed manager has to be gone before the event is raised again, so a frame is run
    // first.
    frames();
    heard.clear();
    DialogueWindow::ClosedToMenu.raise();
    EXPECT_EQ(heard, Ids{}) << "with the instance gone nobody takes over";
}

TEST_F(TaskManagerTest, SeriesComeInWavesAndTheLastCompletionAdvancesTheDay) {
    startRun(10);
    // Only the first task of each series is on offer: A1 from [A1, A2] and B1 from [B1].
    // curDayAllInfo also holds A2, which is still waiting.
    ASSERT_EQ(offered(), (Ids{"A1", "B1"}));
    EXPECT_EQ(idsOf(manager->curDayAllInfo), (Ids{"A1", "A2", "B1"}));
    EXPECT_EQ(announced(), Ids{}) << "the start offers without announcing";
    // This refers into acceptedTask_Dic, so the fields are read before A1 is finished and its
    // entry leaves the dictionary.
    const TaskData& sofa = manager->acceptedTask_Dic.at("A1");
    EXPECT_EQ(sofa.taskType, TasksType::AUTOMATIC);
    EXPECT_EQ(sofa.taskIconName, "sofa");
    EXPECT_EQ(sofa.taskSpendStar, 2);
    EXPECT_EQ(sofa.taskDescribe, "task_sofa");
    EXPECT_EQ(sofa.taskToReplaceItem, "1loushafa0");
    EXPECT_EQ(manager->acceptedTask_Dic.at("B1").taskRoomID, "2lou");

    // Finishing A1 costs 2 of the 10 stars and leaves 8, both in memory and in the settings.
    MesCallBack::Check(played("A1", TasksType::AUTOMATIC, 2));
    EXPECT_EQ(offered(), Ids{"B1"}) << "A2 waits for the wave";
    EXPECT_EQ(announced(), Ids{});
    ASSERT_EQ(manager->completeTask_List.size(), 1u);
    EXPECT_EQ(manager->completeTask_List[0].taskID, "A1");
    EXPECT_TRUE(Settings::current().hasKey(SettingKeys::ComplateTask("A1")));
    EXPECT_TRUE(Settings::current().hasKey(SettingKeys::taskBtnState("A1")));
    EXPECT_EQ(GameDataMgr::Instance().allStar, 8);
    EXPECT_EQ(Settings::current().get(SettingKeys::allStar), 8);
    EXPECT_EQ(native->argsOf("logThinkingDataEvent").back(),
              nlohmann::json::array({"task_complete", R"({"id":"A1"})"}));
    EXPECT_EQ(native->argsOf("setThinkingDataUserAdd").back()[0], R"({"task_count":1})");

    // B1 was the last task on offer, so the wave is over and A2, the next of its series, comes up.
    // The balance falls from 8 to 7.
    MesCallBack::Check(played("B1", TasksType::AUTOMATIC, 1));
    EXPECT_EQ(offered(), Ids{"A2"});
    EXPECT_EQ(announced(), Ids{"A2"});
    EXPECT_EQ(GameDataMgr::Instance().GetCurDay(), 0);
    manager->acceptedTask_List.clear(); // as the notification does once it has shown them

    // A2 costs 3 of the remaining 7 stars, leaving 4. No task of day 0 is left, so the stored day
    // becomes 1, yet curDay and the offer change only when the dialogue is shown.
    MesCallBack::Check(played("A2", TasksType::MANUAL, 3));
    EXPECT_EQ(offered(), Ids{});
    EXPECT_EQ(GameDataMgr::Instance().GetCurDay(), 1);
    EXPECT_EQ(GameDataMgr::Instance().allStar, 4);
    EXPECT_EQ(manager->curDay, "first") << "the next day opens with its dialogue";

    MesCallBack::ShowDialogueUI("1");
    EXPECT_EQ(manager->curDay, "second");
    EXPECT_EQ(offered(), (Ids{"C30", "C45", "N"}));
    EXPECT_EQ(announced(), (Ids{"C30", "C45", "N"}));
    EXPECT_EQ(GameDataMgr::Instance().GetCurDay(), 1);
}

// After a restart each series offers its first task that is not stored as complete. With A1
// stored, A2 is on offer beside B1 at once, whereas within a running session it waits until B1 is
// done too.
TEST_F(TaskManagerTest, StoredCompletionsAreSkippedAfterARestart) {
    struct Row {
        Ids stored, offered, remaining;
    } rows[] = {
        {{}, {"A1", "B1"}, {"A1", "A2", "B1"}},
        {{"A1"}, {"A2", "B1"}, {"A2", "B1"}},
        {{"A1", "B1"}, {"A2"}, {"A2"}},
        {{"B1", "A2"}, {"A1"}, {"A1"}},
    };
    for (const Row& row : rows) {
        // Drops the completions of the previous row; otherwise A1 from the third row would still
        // count as done in the fourth.
        Settings::setCurrent(nullptr);
        for (auto& id : row.stored)
            Settings::current().set(SettingKeys::ComplateTask(id), 1);
        startRun(10);
        EXPECT_EQ(offered(), row.offered) << row.stored.size();
        EXPECT_EQ(idsOf(manager->curDayAllInfo), row.remaining) << row.stored.size();
        EXPECT_EQ(announced(), Ids{});
    }
}

// The cheapest task on offer costs 30, so 30 stars are enough and 29 are not. A single affordable
// task suffices: 45 does not cover N at 100.
TEST_F(TaskManagerTest, RedTipsWhenTheStoredBalanceCoversOneTaskOnOffer) {
    struct Row {
        int stars;
        bool tips;
    } rows[] = {{30, true}, {29, false}, {45, true}, {0, false}};
    for (const Row& row : rows) {
        startRun(row.stars, 1);
        ASSERT_EQ(offered(), (Ids{"C30", "C45", "N"}));
        EXPECT_EQ(manager->taskRedTips(), row.tips) << row.stars;
    }
    // The last row left 0 stars and no tip, so this call alone has to turn the answer to true.
    GameDataMgr::Instance().setStar(30);
    EXPECT_TRUE(manager->taskRedTips()) << "the stored balance, not the one in memory";
}

TEST_F(TaskManagerTest, OnlyAPlayedChangeOfAnAutomaticOrManualTaskOnOfferFinishesIt) {
    startRun(100, 1);
    // None of these may finish a task: N is of type Normal on offer, C3 is merely the beginning of
    // C30, and the last two carry an empty id and no record at all. There are 100 stars, so a lack
    // of stars is not what stops them.
    const std::shared_ptr<TaskEventArgs> records[] = {
        played("N", TasksType::Normal, 100),
        played("N", TasksType::AUTOMATIC, 100), // the type on offer
                                                // decides, not the
                                                // record's
        played("C3", TasksType::MANUAL, 30),
        played("", TasksType::MANUAL, 30),
        nullptr,
    };
    // Counted beforehand because the recorder may already hold events; only growth during the loop
    // would matter.
    const size_t eventsBefore = native->argsOf("logThinkingDataEvent").size();
    for (const auto& e : records) {
        MesCallBack::Check(e);
        EXPECT_EQ(offered(), (Ids{"C30", "C45", "N"})) << (e ? e->taskID : "null");
    }
    EXPECT_TRUE(manager->completeTask_List.empty());
    EXPECT_FALSE(Settings::current().hasKey(SettingKeys::ComplateTask("N")));
    EXPECT_FALSE(Settings::current().hasKey(SettingKeys::taskBtnState("N")));
    EXPECT_EQ(GameDataMgr::Instance().allStar, 100);
    EXPECT_EQ(native->argsOf("logThinkingDataEvent").size(), eventsBefore);
}

TEST_F(TaskManagerTest, WithoutAConfiguredDayNothingIsOnOfferAndNothingBreaks) {
    struct Row {
        // The config has days 0 and 1, so 2 is the first index past the end. The last two rows use
        // a valid day with a text that yields no days.
        const char* what;
        std::string config;
        int day;
        size_t warnings;
    } rows[] = {
        {"past the last day", kConfig, 2, 1},
        {"a negative day", kConfig, -1, 1},
        {"a text that is no document", "not json", 0, 1},
        {"a document without days", "{}", 0, 1},
    };
    for (const Row& row : rows) {
        // 1000 stars would cover any task in the config, so a missing red tip means that nothing
        // is on offer.
        startRun(1000, row.day, row.config);
        EXPECT_EQ(warnings.size(), row.warnings) << row.what;
        EXPECT_EQ(offered(), Ids{}) << row.what;
        EXPECT_FALSE(manager->taskRedTips()) << row.what;
        // A1 exists in the config's first day but is not on offer here, so reporting it must leave
        // stars and day alone. Asking for the same day's dialogue must not bring up tasks either.
        MesCallBack::Check(played("A1", TasksType::AUTOMATIC, 2));
        MesCallBack::ShowDialogueUI(std::to_string(row.day));
        EXPECT_EQ(offered(), Ids{}) << row.what;
        EXPECT_EQ(announced(), Ids{}) << row.what;
        EXPECT_EQ(GameDataMgr::Instance().GetCurDay(), row.day) << row.what;
        EXPECT_EQ(GameDataMgr::Instance().allStar, 1000) << row.what;
    }
}

} // namespace
