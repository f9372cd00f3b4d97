#include "home/TaskManager.h"

#include "content/ConfigLoad.h"
#include "platform/core/Log.h"

void TaskManager::start() {
    url = ConfigLoad::resourceUrl("seekrow_TaskConfig.json");
    LoadTaskConfig(ConfigLoad::packagedText("Config/TaskConfig"));
}

void TaskManager::LoadTaskConfig(const std::string& jsonTxt) {
    auto document = nlohmann::json::parse(jsonTxt, nullptr, false);
    if (!document.is_object()) {
        engine::Log::warning("TaskManager", "the task configuration is not a JSON object; no tasks");
        return;
    }
    configDocument = std::move(document);
    loaded = true;
}
