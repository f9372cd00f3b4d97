#include "HouseFixture.h"
#include "support/RecordingNative.h"

#include "characters/MesCallBack.h"
#include "characters/TaskEventArgs.h"
#include "core/GameDataMgr.h"
#include "core/SettingKeys.h"
#include "core/UIManager.h"
#include "home/ReplaceCell.h"
#include "home/ReplaceItemManager.h"
#include "home/ReplaceItemPanel.h"
#include "home/ReplaceScrollView.h"
#include "home/TaskManager.h"
#include "level/GameController.h"
#include "level/LevelDataMgr.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteCache.h"
#include "scenes/ReplaceScene.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using namespace housetest;
namespace fs = std::filesystem;

namespace {

// Four pieces, each changed by one task: a sofa and a bed chosen in the panel, a table and a lamp
// cleared automatically, and floor 2 unlocked between them.
const std::string kRoom = layout(R"(
    "1loushafa0": {"a": {"x": 450, "y": 800, "canClick": true}},
    "1loushafa1": {"a": {"x": 450, "y": 700}}, "1loushafa2": {"a": {"x": 450, "y": 710}},
    "1louchaji0": {"a": {"x": 250, "y": 450, "canClick": true}}, "1louchaji1": {"a": {"x": 260, "y": 460}},
    "1loudeng0": {"a": {"x": 650, "y": 450, "canClick": true}}, "1loudeng1": {"a": {"x": 640, "y": 460}},
    "2louchuang0": {"a": {"x": 450, "y": 1200, "canClick": true}},
    "2louchuang1": {"a": {"x": 450, "y": 1210}}, "2louchuang2": {"a": {"x": 450, "y": 1220}}
)");
const std::string kRecords = R"({
    "ReplaceConfig": {"item": [{"name": "1loushafa0", "replaceItems": ["1loushafa1", "1loushafa2"]},
                               {"name": "2louchuang0", "replaceItems": ["2louchuang1", "2louchuang2"]}]},
    "ClearConfig": {"item": [{"name": "1louchaji0", "replaceItems": ["1louchaji1"]},
                             {"name": "1loudeng0", "replaceItems": ["1loudeng1"]}]}
})";
const std::string kTasks = R"({"TaskList": [
  {"days": "1", "day_Task": [
    {"taskSeries": [{"taskID": "sofa", "taskType": 2, "taskSpendStar": 2, "taskItemChange": "1loushafa0"},
                    {"taskID": "lamp", "taskType": 1, "taskSpendStar": 1, "taskItemChange": "1loudeng0"}]},
    {"taskSeries": [{"taskID": "table", "taskType": 1, "taskSpendStar": 1, "taskItemChange": "1louchaji0"}]}]},
  {"days": "2", "day_Task": [
    {"taskSeries": [{"taskID": "floor2", "taskType": 1, "taskSpendStar": 2, "taskRoomID": "2lou"},
                    {"taskID": "bed", "taskType": 2, "taskSpendStar": 1, "taskItemChange": "2louchuang0"}]}]}
]})";

// What each task costs and changes, to judge a store by.
struct TaskFacts {
    int cost;
    const char* piece; // empty for the floor task
    std::set<std::string> newLooks;
};
const std::map<std::string, TaskFacts> kFacts = {
    {"sofa", {2, "1loushafa0", {"1loushafa1", "1loushafa2"}}},
    {"lamp", {1, "1loudeng0", {"1loudeng1"}}},
    {"table", {1, "1louchaji0", {"1louchaji1"}}},
    {"floor2", {2, "", {}}},
    {"bed", {1, "2louchuang0", {"2louchuang1", "2louchuang2"}}},
};

// Exit codes of a life that found a fault at its start (a kill is the normal end).
constexpr int kBlankAtStart = 10;
constexpr int kNoHome = 11;

class TaskKillLoopTest : public HouseTest {
protected:
    void SetUp() override {
        HouseTest::SetUp();
        mira::test::RecordingNative::install();
        ReplaceScene::registerWith(engine());
        const char* root = std::getenv("MIRA_TEST_TMP");
        dir_ = fs::path(root && *root ? root : fs::temp_directory_path().string()) /
               ("task-kills-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        warmPictures();
    }
    // Every life starts a home manager, which decodes the packaged house's pictures: decoded once here,
    // they are inherited by each life instead of decoded again.
    void warmPictures() {
        HomeManager* packaged = startManager();
        for (const SkinsItem& record : packaged->skinsItemList)
            if (record.isDefault) SpriteCache::load(packaged->imagePath + record.skinName);
        for (const auto& [id, facts] : kFacts)
            for (const std::string& look : facts.newLooks)
                SpriteCache::load("Images/" + look);
        packaged->node().destroy();
        frames();
        manager = nullptr;
    }
    void TearDown() override {
        mira::test::RecordingNative::uninstall();
        fs::remove_all(dir_);
        HouseTest::TearDown();
    }

    // One life of the game in a child process: the store opens, the home and its managers start, and
    // tasks and levels are played until the frame killFrame, where the process is killed.
    [[noreturn]] void live(const std::string& storePath, int killFrame, std::uint64_t seed) {
        Settings::setCurrent(std::make_unique<Settings>(storePath));
        GameDataMgr::resetForTests();
        LevelDataMgr::resetForTests();
        startManager(kRoom);
        openHome();
        if (!house) _exit(kNoHome);
        for (const auto& [name, object] : house->homeObjectDic) {
            const SkinItemData* piece = object ? object->getComponent<SkinItemData>() : nullptr;
            if (!piece || !piece->spriteRenderer()->sprite ||
                piece->spriteRenderer()->sprite->name() == "defaultSprite")
                _exit(kBlankAtStart);
        }
        auto* replace = Node::create("ReplaceItemManager", &engine().persistentScene().root())
                            ->addComponent<ReplaceItemManager>();
        auto* tasks =
            Node::create("TaskManager", &engine().persistentScene().root())->addComponent<TaskManager>();
        frames();
        replace->replaceItemList.clear();
        replace->clearItemList.clear();
        replace->ParsingContent(kRecords);
        GameDataMgr::Instance().Init();
        LevelDataMgr::Instance().curLevel = LevelDataMgr::Instance().getCurrentLevelIndex();
        LevelDataMgr::Instance().inited = true;
        tasks->LoadTaskConfig(kTasks);

        Random random(seed);
        double busySeconds = 0; // a change is playing
        for (int frame = 0;; ++frame) {
            if (frame >= killFrame) std::raise(SIGKILL);
            frames();
            busySeconds -= kFrame;
            if (auto* panel = dynamic_cast<ReplaceItemPanel*>(UIManager::Instance().topPanel())) {
                // The player picks one of the looks on show and confirms once the buttons have slid in.
                if (busySeconds > 0 || !panel->scrollView()) continue;
                if (ReplaceCell* cell = shownCell(panel, random.range(0, 2)))
                    cell->selectButton->onClick.raise();
                panel->ConfirmButton->getComponent<Button>()->onClick.raise();
                busySeconds = ReplaceItemManager::closeAnimSeconds + 0.2;
                continue;
            }
            if (busySeconds > 0 || replace->taskEventarg) continue;
            const TaskData* affordable = nullptr;
            for (const auto& [id, task] : tasks->acceptedTask_Dic)
                if (task.taskSpendStar <= GameDataMgr::Instance().allStar) {
                    affordable = &task;
                    break;
                }
            if (affordable) {
                // What the task row does once the star has flown.
                const TasksType type = affordable->taskType;
                const bool floor = !affordable->taskRoomID.empty();
                const std::string record = affordable->taskToReplaceItem;
                replace->TaskFinished(record, TaskEventArgs::fromData(*affordable));
                busySeconds = floor                       ? 0
                              : type == TasksType::MANUAL ? ReplaceItemPanel::slideSeconds + 0.05
                                                          : ReplaceItemManager::closeAnimSeconds + 0.2;
            } else if (tasks->acceptedTask_Dic.empty() &&
                       size_t(GameDataMgr::Instance().GetCurDay()) < tasks->dayTaskAll_list.size()) {
                // The day is done: the first character asks for the next day's story.
                MesCallBack::ShowDialogueUI(std::to_string(GameDataMgr::Instance().GetCurDay()));
            } else if (random.range(0, 3) == 0) {
                GameController::recordWin();
            }
        }
    }
    static ReplaceCell* shownCell(ReplaceItemPanel* panel, int index) {
        int shown = 0;
        for (int i = 0; Node* n = panel->scrollView()->getItem(i); ++i)
            if (n->activeSelf() && shown++ == index) return n->getComponent<ReplaceCell>();
        return nullptr;
    }

    fs::path dir_;
};

// What a restart finds in the store, judged against what the previous restart found.
struct Seen {
    int level = 1;
    std::set<std::string> completed;
};

void expectWhole(const std::string& storePath, Seen& seen, int run) {
    SCOPED_TRACE("after kill " + std::to_string(run));
    Settings store(storePath);
    int spent = 0;
    std::set<std::string> completed;
    for (const auto& [id, facts] : kFacts) {
        const bool done = store.hasKey(SettingKeys::ComplateTask(id));
        const std::string piece = facts.piece;
        if (done) {
            completed.insert(id);
            spent += facts.cost;
        }
        if (piece.empty()) {
            EXPECT_EQ(store.get(SettingKeys::room2UnlockKey), done ? 1 : 0) << "the floor goes with its task";
            continue;
        }
        const std::string look = store.get(SettingKeys::furniture(piece));
        if (done)
            EXPECT_TRUE(facts.newLooks.count(look)) << id << " is done but " << piece << " shows " << look;
        else
            EXPECT_EQ(look, piece) << id << " is open but " << piece << " shows " << look;
    }
    const int level = store.get(SettingKeys::HuntPlayLevel);
    EXPECT_EQ(store.get(SettingKeys::allStar) + spent, level - 1) << "stars + stars spent = levels won";
    EXPECT_GE(level, seen.level) << "the level number went back";
    for (const std::string& id : seen.completed)
        EXPECT_TRUE(completed.count(id)) << id << " was lost";
    seen.level = level;
    seen.completed = std::move(completed);
}

TEST_F(TaskKillLoopTest, AKillAtAnyMomentOfATaskLeavesTheOldStateOrTheNew) {
    constexpr int kKills = 200;
    constexpr int kLivesPerStore = 5;
    // A life lasts up to the time of one task and a half: five lives on one store cover every task.
    constexpr int kMaxFrames = 150;
    Random random(17);
    Seen seen;
    std::string storePath;
    int finishedTasks = 0;
    for (int run = 0; run < kKills; ++run) {
        if (run % kLivesPerStore == 0) {
            finishedTasks += int(seen.completed.size());
            storePath = (dir_ / ("store-" + std::to_string(run / kLivesPerStore) + ".db")).string();
            seen = Seen();
        }
        const int killFrame = random.range(1, kMaxFrames);
        const std::uint64_t seed = random.nextU64();
        // Every other life is killed from outside at a moment of the parent's clock instead, which can
        // fall inside a frame or a write.
        const bool fromOutside = run % 2 == 1;
        const int outsideMicros = random.range(0, 80000);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) live(storePath, killFrame, seed);
        if (fromOutside) {
            std::this_thread::sleep_for(std::chrono::microseconds(outsideMicros));
            kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "life " << run << " ended with code " << WEXITSTATUS(status) << " (" << kBlankAtStart
            << ": a piece was blank at the start)";
        expectWhole(storePath, seen, run);
        if (HasFailure()) return;
    }
    finishedTasks += int(seen.completed.size());
    EXPECT_GT(finishedTasks, kKills / kLivesPerStore) << "the lives got through tasks, not only level wins";
}

} // namespace
