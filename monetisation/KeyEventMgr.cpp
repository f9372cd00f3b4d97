#include "monetisation/KeyEventMgr.h"

#include "content/ConfigLoad.h"
#include "platform/core/Log.h"

void KeyEventMgr::start() { LoadConfig(); }

void KeyEventMgr::LoadConfig() {
    ConfigLoad::Source source;
    source.url = ConfigLoad::resourceUrl("Mira-yy-fenbao.json");
    source.cacheFile = "KeyEvent.db";
    startRoutine(
        ConfigLoad::remoteIntoCache(std::move(source), [this](const std::string& text) { return JsonDecoder(text); }));
}

bool KeyEventMgr::JsonDecoder(const std::string& text) {
    auto document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!document.is_array()) {
        engine::Log::warning("KeyEventMgr", "the key-event rules are not a JSON array");
        return false;
    }
    rulesDocument = std::move(document);
    decoded = true;
    return true;
}
