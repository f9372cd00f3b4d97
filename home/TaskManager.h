#pragma once
#include "core/YaSingleMono.h"

#include <nlohmann/json.hpp>

#include <string>

// Owner of the task configuration. Here: its load from the packaged copy (the remote file named in url
// is not fetched); the tasks are decoded from configDocument by the task logic.
class TaskManager : public YaSingleMono<TaskManager> {
public:
    std::string url;
    nlohmann::json configDocument;
    bool loaded = false;

    // Reads a task configuration text; an empty manager stays empty when nothing results.
    void LoadTaskConfig(const std::string& jsonTxt);

protected:
    void start() override;
};
