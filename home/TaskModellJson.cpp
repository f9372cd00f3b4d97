/*
 * Turns the text of the task configuration into typed day, series and task records. The parse
 * descends from day to series to task, and each level reads its fields through small helpers that
 * give a default for a missing or wrongly typed field. Only a document that is not an object fails
 * as a whole; damage further down is replaced by defaults or empty entries, so the positions of
 * the later entries do not shift.
 */
#include "home/TaskModellJson.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

using nlohmann::json;

namespace {

constexpr const char* kTag = "TaskManager";

std::string readText(const json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives 0 for a missing or non-numeric field. A fraction is cut toward zero, so 2.9 reads as 2.
int64_t readInteger(const json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return 0;
    if (it->is_number_float()) return int64_t(it->get<double>());
    // The parser keeps non-negative integers as unsigned; capping them at INT64_MAX stops a huge
    // one from turning negative in the cast.
    return it->is_number_unsigned() ? int64_t(std::min<uint64_t>(it->get<uint64_t>(), INT64_MAX))
                                    : it->get<int64_t>();
}

// A list field that is absent or not a list reads as empty.
const json& readList(const json& record, const char* key) {
    // Static because the function returns a reference: a local array would be gone when the caller
    // loops over it.
    static const json empty = json::array();
    auto it = record.find(key);
    return it != record.end() && it->is_array() ? *it : empty;
}

TaskModel readTask(const json& record) {
    TaskModel task;
    if (!record.is_object()) {
        engine::Log::warning(kTag, "a task entry is not an object; it is read as an empty Normal task");
        return task;
    }
    task.taskID = readText(record, "taskID");
    const int64_t type = readInteger(record, "taskType");
    // The range is checked before the cast, so no value outside 0 to 2 becomes a TasksType;
    // otherwise the task keeps its default type.
    if (type >= 0 && type <= 2) {
        task.taskType = TasksType(type);
    } else {
        engine::Log::warning(kTag, "task \"" + task.taskID + "\" has taskType " + std::to_string(type) +
                                       "; it is read as Normal (use 0, 1 or 2)");
    }
    task.taskIconName = readText(record, "taskIconName");
    const int64_t cost = readInteger(record, "taskSpendStar");
    // A negative cost would pay stars out when the task is completed.
    if (cost < 0 || cost > std::numeric_limits<int32_t>::max()) {
        engine::Log::warning(kTag, "task \"" + task.taskID + "\" costs " + std::to_string(cost) +
                                       " stars; it is read as 0 (use a cost from 0 up)");
    } else {
        task.taskSpendStar = int32_t(cost);
    }
    task.taskDescribe = readText(record, "taskDescribe");
    task.taskItemChange = readText(record, "taskItemChange");
    task.taskRoomID = readText(record, "taskRoomID");
    return task;
}

} // namespace

std::optional<TaskModellJson> TaskModellJson::parse(std::string_view text) {
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object and so takes the same exit as a top-level array.
    const json document = json::parse(text, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    TaskModellJson result;
    for (const json& dayRecord : readList(document, "TaskList")) {
        // A broken day still takes its place, so the day numbers of the later ones hold.
        TaskModelInfo day;
        if (dayRecord.is_object()) {
            day.days = readText(dayRecord, "days");
            // A series entry that is not an object is still added, as an empty series.
            for (const json& seriesRecord : readList(dayRecord, "day_Task")) {
                TaskModelData series;
                if (seriesRecord.is_object())
                    for (const json& taskRecord : readList(seriesRecord, "taskSeries"))
                        series.taskSeries.push_back(readTask(taskRecord));
                day.day_Task.push_back(std::move(series));
            }
        } else {
            engine::Log::warning(kTag, "day entry " + std::to_string(result.TaskList.size()) +
                                           " is not an object; that day has no tasks");
        }
        result.TaskList.push_back(std::move(day));
    }
    return result;
}
