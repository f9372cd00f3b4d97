#pragma once
#include "platform/core/Component.h"

#include <nlohmann/json.hpp>

// Owner of the key-event rules. Here: their load, the remote file into "KeyEvent.db" and a read step
// 0.5 s later (no packaged copy); the rules are decoded from rulesDocument by the key-event logic.
class KeyEventMgr : public engine::Component {
public:
    nlohmann::ordered_json rulesDocument;
    bool decoded = false;

    void LoadConfig();
    // The read step's decode.
    bool JsonDecoder(const std::string& text);

protected:
    void start() override;
};
