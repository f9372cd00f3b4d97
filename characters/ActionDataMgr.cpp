#include "characters/ActionDataMgr.h"

#include "content/ConfigLoad.h"
#include "platform/core/Log.h"

void ActionDataMgr::Init() {
    ConfigLoad::Source source;
    source.packagedPath = "Config/local_ActionInfo";
    ConfigLoad::packagedOnly(source, [this](const std::string& text) { return ParsingContent(text); }, true);
}

bool ActionDataMgr::ParsingContent(const std::string& text) {
    auto document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!document.is_object()) {
        engine::Log::warning("ActionDataMgr", "the action data is not a JSON object");
        return false;
    }
    actionDocument = std::move(document);
    loaded = true;
    return true;
}
