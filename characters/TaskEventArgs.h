#pragma once
#include "characters/TaskData.h"
#include "characters/TaskModel.h"
#include "characters/TasksType.h"

#include <cstdint>
#include <memory>
#include <string>

// A task as handed between the task row, the furniture replacement, the message relay and the task
// manager. Passed as a shared pointer: two records are the same only when they are the same object.
struct TaskEventArgs {
    std::string taskID;
    TasksType taskType = TasksType::Normal;
    std::string taskIconName;
    int32_t taskSpendStar = 0;
    std::string taskDescribe;
    std::string taskItemChange;
    std::string taskRoomID;

    static std::shared_ptr<TaskEventArgs> fromModel(const TaskModel& model) {
        auto e = std::make_shared<TaskEventArgs>();
        e->taskID = model.taskID;
        e->taskType = model.taskType;
        e->taskIconName = model.taskIconName;
        e->taskSpendStar = model.taskSpendStar;
        e->taskDescribe = model.taskDescribe;
        e->taskItemChange = model.taskItemChange;
        e->taskRoomID = model.taskRoomID;
        return e;
    }
    // A task on offer, handed on when its row starts it.
    static std::shared_ptr<TaskEventArgs> fromData(const TaskData& data) {
        auto e = std::make_shared<TaskEventArgs>();
        e->taskID = data.taskID;
        e->taskType = data.taskType;
        e->taskIconName = data.taskIconName;
        e->taskSpendStar = data.taskSpendStar;
        e->taskDescribe = data.taskDescribe;
        e->taskItemChange = data.taskToReplaceItem;
        e->taskRoomID = data.taskRoomID;
        return e;
    }
};
