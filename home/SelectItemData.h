#pragma once
#include "home/ReplaceItemData.h"
#include "home/TasksType.h"

// The furniture selected for replacement: MANUAL for a record the player chooses a look of,
// AUTOMATIC for one whose first look is applied without asking.
struct SelectItemData {
    ReplaceItemData replaceItemData;
    TasksType tasksType = TasksType::Normal;
};
