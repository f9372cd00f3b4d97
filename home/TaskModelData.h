#pragma once
#include "characters/TaskModel.h"

#include <vector>

// A series of tasks: only its first task not yet completed is ever on offer.
struct TaskModelData {
    std::vector<TaskModel> taskSeries;
};
