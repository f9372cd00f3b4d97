/*
 * Keeps the tasks on offer for the current story day: it loads the configuration, offers the first
 * unfinished task of each series and books completions. checkEvent leads through CheckTask and
 * FinishTask to SetTaskCompleteState, which refills an empty offer and, when the day has nothing
 * left, moves the stored day on. curDay itself follows only at a later ShowDialogUI, which opens
 * the new day and its story. New tasks gather in acceptedTask_List and are announced through
 * CreatNewTaskTips.
 */
#include "home/TaskManager.h"

#include "characters/BaseTools.h"
#include "characters/DialogueMgr.h"
#include "characters/DialogueWindow.h"
#include "characters/MesCallBack.h"
#include "characters/RoleMgr.h"
#include "content/ConfigLoad.h"
#include "core/GameDataMgr.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"
#include "core/UIManager.h"
#include "core/UIPanelType.h"
#include "home/TaskModellJson.h"
#include "platform/core/Log.h"
#include "platform/settings/Settings.h"

using engine::Log;
using engine::Settings;

namespace {
constexpr const char* kTag = "TaskManager";
} // namespace

void TaskManager::awake() {
    YaSingleMono::awake();
    keepConnection(DialogueWindow::ClosedToMenu.connect([this] {
        // Only the current instance announces, so a second manager does not raise the tips twice.
        if (Instance() == this) CreatNewTask();
    }));
}

void TaskManager::start() {
    keepConnection(MesCallBack::checkEvent.connect(this, &TaskManager::CheckTask));
    keepConnection(MesCallBack::ShowDialogueUIEvent.connect(this, &TaskManager::ShowDialogUI));
    StartLoadConfigAsset();
}

void TaskManager::StartLoadConfigAsset() {
    url = ConfigLoad::resourceUrl("seekrow_TaskConfig.json");
    LoadTaskConfig(ConfigLoad::packagedText("Config/TaskConfig"));
}

void TaskManager::LoadTaskConfig(const std::string& jsonTxt) {
    std::optional<TaskModellJson> config = TaskModellJson::parse(jsonTxt);
    if (!config) {
        Log::warning(kTag, "the task configuration is not a JSON object; no tasks (check Config/TaskConfig)");
        return;
    }
    // Cleared only after a successful parse, so a broken configuration leaves the earlier tables
    // as they were.
    dayTaskAll_list.clear();
    curDayTask_Dic.clear();
    acceptedTask_Dic.clear();
    acceptedTask_List.clear();
    completeTask_List.clear();
    for (TaskModelInfo& day : config->TaskList) {
        // Has to run before the move below, which may empty day. A repeated key still takes a
        // place in dayTaskAll_list: with the keys a, a, b, day 1 leads to the first a's tasks and
        // day 2 to b.
        if (!curDayTask_Dic.emplace(day.days, day.day_Task).second)
            Log::warning(kTag, "the day key \"" + day.days +
                                   "\" appears twice; its first day is used (make the keys unique)");
        dayTaskAll_list.push_back(std::move(day));
    }
    loaded = true;
    curDay = storedDayKey().value_or(std::string());
    GetCurDayTaskDic(curDay, false);
}

std::optional<std::string> TaskManager::storedDayKey() const {
    const int day = GameDataMgr::Instance().GetCurDay();
    // Days count from 0: of 5 configured days the last is 4, and 5 gives no key.
    if (day >= 0 && size_t(day) < dayTaskAll_list.size()) return dayTaskAll_list[size_t(day)].days;
    Log::warning(kTag, "no task day " + std::to_string(day) + " in a configuration of " +
                           std::to_string(dayTaskAll_list.size()) +
                           " days; nothing is on offer (add days to Config/TaskConfig)");
    return std::nullopt;
}

bool TaskManager::isCompleted(const std::string& taskID) {
    return Settings::current().hasKey(SettingKeys::ComplateTask(taskID));
}

void TaskManager::GetCurDayTaskDic(const std::string& _curDay, bool _creatNew) {
    curDayAllInfo.clear();
    auto it = curDayTask_Dic.find(_curDay);
    _curDT_list = it != curDayTask_Dic.end() ? it->second : std::vector<TaskModelData>();
    for (const TaskModelData& series : _curDT_list)
        for (const TaskModel& task : series.taskSeries)
            if (!isCompleted(task.taskID)) curDayAllInfo.push_back(TaskEventArgs::fromModel(task));
    // The inner loop stops at a series' first unfinished task. With one series of a1 (done), a2,
    // a3 and another of b1, curDayAllInfo holds a2, a3 and b1, while only a2 and b1 go on offer.
    for (const TaskModelData& series : _curDT_list)
        for (const TaskModel& task : series.taskSeries)
            if (!isCompleted(task.taskID)) {
                GetTask(task, _creatNew);
                break;
            }
}

void TaskManager::GetTask(const TaskModel& _taskModel, bool _creatNew) {
    if (acceptedTask_Dic.count(_taskModel.taskID)) return;
    acceptedTask_Dic.emplace(_taskModel.taskID, TaskData::fromModel(_taskModel));
    // Tasks put back on offer at loading come with false and are not announced as new.
    if (_creatNew) acceptedTask_List.push_back(TaskEventArgs::fromModel(_taskModel));
}

// By value: the signature of the event it listens to.
void TaskManager::CheckTask(std::shared_ptr<TaskEventArgs> e) { // NOLINT(performance-unnecessary-value-param)
    if (!e) return;
    // A completion changes the tasks on offer, so the walk goes over a copy.
    std::vector<std::pair<std::string, TasksType>> offered;
    for (const auto& [taskID, task] : acceptedTask_Dic)
        offered.emplace_back(taskID, task.taskType);
    for (const auto& [taskID, type] : offered)
        if ((type == TasksType::AUTOMATIC || type == TasksType::MANUAL) && taskID == e->taskID)
            FinishTask(*e);
}

void TaskManager::FinishTask(const TaskEventArgs& e) {
    SetTaskCompleteState(e);
    OrbSDK::PropertyMap properties = OrbSDK::PropertyMap::object();
    properties["id"] = e.taskID;
    TGAEvent::TrackEvent("task_complete", properties);
    TGAEvent::TrackUserCumulativeProperty("task_count", 1);
}

void TaskManager::SetTaskCompleteState(const TaskEventArgs& e) {
    Settings& settings = Settings::current();
    // Written before the offer is refilled below, since GetCurDayTaskDic leaves out tasks by this
    // key.
    settings.set(SettingKeys::ComplateTask(e.taskID), 1);
    settings.set(SettingKeys::taskBtnState(e.taskID), 1);
    if (!GameDataMgr::Instance().costStar(e.taskSpendStar))
        Log::warning(kTag, "task \"" + e.taskID + "\" completed without its " +
                               std::to_string(e.taskSpendStar) +
                               " stars: the balance is short (start only tasks the balance covers)");
    if (auto it = acceptedTask_Dic.find(e.taskID); it != acceptedTask_Dic.end()) {
        completeTask_List.push_back(std::move(it->second));
        acceptedTask_Dic.erase(e.taskID);
    }
    // The next task of a series waits until the whole offer is done: with a2 and b1 on offer,
    // finishing a2 alone does not bring a3.
    if (acceptedTask_Dic.empty()) GetCurDayTaskDic(curDay, true);
    // Only a configured day can be done; past the last one the day stays where it is.
    if (curDayAllInfo.empty() && curDayTask_Dic.contains(curDay)) {
        GameDataMgr& data = GameDataMgr::Instance();
        data.SetCurDay(data.GetCurDay() + 1);
    }
}

bool TaskManager::taskRedTips() const {
    const int stars = GameDataMgr::Instance().getStar();
    for (const auto& [taskID, task] : acceptedTask_Dic)
        if (task.taskSpendStar <= stars) return true;
    return false;
}

// By value: the signature of the event it listens to.
void TaskManager::ShowDialogUI(std::string _curDay) { // NOLINT(performance-unnecessary-value-param)
    if (BaseTools* tools = BaseTools::Instance()) tools->MainSceneActivite(true);
    // With tasks still on offer the day is not over, so no story opens.
    if (!acceptedTask_Dic.empty()) {
        returnToMainMenu();
        return;
    }
    std::optional<std::string> nextDay = storedDayKey();
    if (!nextDay) {
        // Past the last configured day there is no story to open; the player goes on from the menu.
        curDay.clear();
        GetCurDayTaskDic(curDay, true);
        returnToMainMenu();
        return;
    }
    curDay = *nextDay;
    // The offer is filled before the story opens, because closing the story raises the tips
    // through the connection made in awake.
    GetCurDayTaskDic(curDay, true);
    // The story's close brings the menu back, resets the characters and announces the new tasks.
    DialogueMgr::Instance().ShowDialogueUI(_curDay, nullptr);
}

void TaskManager::returnToMainMenu() {
    if (RoleMgr* roles = RoleMgr::Instance()) roles->ResetRoleStateWhenCompletedGame();
    CreatNewTask();
    UIManager::Instance().PushPanel(UIPanelType::MainMenu);
}

void TaskManager::CreatNewTask() {
    if (!acceptedTask_List.empty()) CreatNewTaskTips.raise(acceptedTask_List);
}
