#pragma once
#include "characters/TaskData.h"
#include "characters/TaskEventArgs.h"
#include "characters/TaskModel.h"
#include "core/YaSingleMono.h"
#include "home/TaskModelData.h"
#include "home/TaskModelInfo.h"

#include "platform/core/Event.h"

#include <nlohmann/ordered_map.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The day's tasks: which are on offer, in waves per series, their completions, the stars they cost and
// the day they advance. Subscribes to the message relay when it starts and reads the packaged
// "Config/TaskConfig" (the remote file named in url is not fetched).
class TaskManager : public YaSingleMono<TaskManager> {
public:
    std::string url;
    bool loaded = false; // a configuration document was read

    std::vector<TaskModelInfo> dayTaskAll_list;                       // the days in file order
    std::map<std::string, std::vector<TaskModelData>> curDayTask_Dic; // series of each day, by its key
    std::string curDay;                     // key of the day on offer; empty when there is none
    std::vector<TaskModelData> _curDT_list; // series of curDay
    nlohmann::ordered_map<std::string, TaskData> acceptedTask_Dic; // on offer, by taskID, in insertion order
    // Put on offer by a later scan and not yet shown by the new-task notification, which empties it.
    std::vector<std::shared_ptr<TaskEventArgs>> acceptedTask_List;
    // Tasks of curDay not completed at the last scan.
    std::vector<std::shared_ptr<TaskEventArgs>> curDayAllInfo;
    // Completed since the task panel last showed them; the panel empties it.
    std::vector<TaskData> completeTask_List;
    engine::Event<std::vector<std::shared_ptr<TaskEventArgs>>> CreatNewTaskTips;

    void StartLoadConfigAsset();
    // Replaces the days and tasks with those of the text and offers the stored day's tasks without
    // announcing them; a text that is not a JSON object leaves the manager as it was.
    void LoadTaskConfig(const std::string& jsonTxt);
    // Scans a day: every uncompleted task into curDayAllInfo, each series' first uncompleted task on offer.
    void GetCurDayTaskDic(const std::string& _curDay, bool _creatNew);
    // Puts one task on offer unless it already is; _creatNew also queues it for the announcement.
    void GetTask(const TaskModel& _taskModel, bool _creatNew);
    // A change has played: finishes the AUTOMATIC or MANUAL task on offer with that taskID, if any.
    void CheckTask(std::shared_ptr<TaskEventArgs> e);
    void FinishTask(const TaskEventArgs& e);
    // Stores the completion, spends the stars, offers the next wave and advances the day when it is done.
    void SetTaskCompleteState(const TaskEventArgs& e);
    // The stored balance covers at least one task on offer.
    bool taskRedTips() const;
    // The story moves on: back to the main menu while tasks are on offer, else the next day opens with
    // the dialogue of _curDay (the day number as decimal text).
    void ShowDialogUI(std::string _curDay);
    // Raises CreatNewTaskTips with acceptedTask_List when it is not empty.
    void CreatNewTask();

protected:
    // Hears the story window's return to the menu from the moment it is the instance.
    void awake() override;
    void start() override;

private:
    static bool isCompleted(const std::string& taskID);
    // The key of the stored day, or nothing (logged) when the configuration has no such day.
    std::optional<std::string> storedDayKey() const;
    void returnToMainMenu();
};
