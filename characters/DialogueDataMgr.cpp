#include "characters/DialogueDataMgr.h"

#include "content/ConfigLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void DialogueDataMgr::Init() {
    engine::Engine::current().keepAcrossLoads(node());
    requestData();
}

void DialogueDataMgr::requestData() {
    ConfigLoad::Source source;
    source.url = url;
    source.packagedPath = "Config/DialogueData";
    source.cacheFile = "DialogueData.db";
    ConfigLoad::restart(*this, request_,
                        ConfigLoad::stepwiseIntoCache(std::move(source),
                                                      [this](const std::string& text) { return initialData(text); }));
}

void DialogueDataMgr::LoadComplete(int reuslt, const std::string& content) {
    if (reuslt != 0) {
        initialData(content);
        return;
    }
    std::string saved;
    if (ConfigLoad::readCacheFile("DialogueData.db", saved)) {
        initialData(saved);
    } else {
        initialData(ConfigLoad::packagedText("Config/DialogueData"));
    }
}

bool DialogueDataMgr::initialData(const std::string& content) {
    auto document = nlohmann::ordered_json::parse(content, nullptr, false);
    if (document.is_discarded() || document.is_null()) {
        engine::Log::warning("DialogueDataMgr", "the dialogue table is not JSON");
        return false;
    }
    dialogueDocument = std::move(document);
    loaded = true;
    return true;
}
