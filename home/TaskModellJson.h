#pragma once
#include "home/TaskModelInfo.h"

#include <optional>
#include <string_view>
#include <vector>

// The task configuration document: one record per game day, in day order (entry d is day number d).
class TaskModellJson {
public:
    std::vector<TaskModelInfo> TaskList;

    // Reads the records by field name; missing fields keep their defaults. Nothing when the text is not
    // a JSON object.
    static std::optional<TaskModellJson> parse(std::string_view text);
};
