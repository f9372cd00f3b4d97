#pragma once
#include "characters/TasksType.h"

#include <cstdint>
#include <string>

// One task of the task configuration, as the file gives it.
struct TaskModel {
    std::string taskID; // unique; also the task's title
    TasksType taskType = TasksType::Normal;
    std::string taskIconName; // sprite under "TaskIcon/"
    int32_t taskSpendStar = 0;
    std::string taskDescribe;   // localisation key
    std::string taskItemChange; // replacement record played; empty for a floor task
    std::string taskRoomID;     // "2lou" or "3lou" for a floor task; empty otherwise
};
