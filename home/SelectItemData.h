#pragma once
#include "characters/TasksType.h"
#include "home/ReplaceItemData.h"

// The furniture selected for replacement: MANUAL for a record the player chooses a look of,
// AUTOMATIC for one whose first look is applied without asking.
struct SelectItemData {
    ReplaceItemData replaceItemData;
    TasksType tasksType = TasksType::Normal;
};
