/*
 * Holds a task on offer as a copy of its configuration record, plus a handle to the row that shows
 * it.
 */
#pragma once
#include "characters/TaskModel.h"
#include "characters/TasksType.h"

#include "platform/core/Object.h"

#include <cstdint>
#include <string>

namespace engine {
class Node;
}

// A task on offer.
struct TaskData {
    engine::Handle<engine::Node> taskCell; // the task panel's row that shows it, when one does
    std::string taskID;
    TasksType taskType = TasksType::Normal;
    std::string taskIconName;
    int32_t taskSpendStar = 0;
    std::string taskDescribe;
    std::string taskToReplaceItem; // the model's taskItemChange
    std::string taskRoomID;

    // Copies the values, so the result does not depend on the model staying alive. taskCell keeps
    // its default, because a model knows of no row.
    static TaskData fromModel(const TaskModel& model) {
        TaskData data;
        data.taskID = model.taskID;
        data.taskType = model.taskType;
        data.taskIconName = model.taskIconName;
        data.taskSpendStar = model.taskSpendStar;
        data.taskDescribe = model.taskDescribe;
        data.taskToReplaceItem = model.taskItemChange;
        data.taskRoomID = model.taskRoomID;
        return data;
    }
};
