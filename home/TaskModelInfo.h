#pragma once
#include "home/TaskModelData.h"

#include <string>
#include <vector>

// One game day of the task configuration.
struct TaskModelInfo {
    std::string days; // the day's key
    std::vector<TaskModelData> day_Task;
};
