#pragma once
#include "core/YaSingleMono.h"

#include <nlohmann/json.hpp>

#include <string>

// Owner of the characters' action data. Here: its load from the packaged copy; the tables are built
// from actionDocument by the character logic.
class ActionDataMgr : public YaSingleMono<ActionDataMgr> {
public:
    std::string url; // remote address; empty
    nlohmann::ordered_json actionDocument;
    bool loaded = false;

    // Loads and parses the packaged "Config/local_ActionInfo" at once.
    void Init();
    bool ParsingContent(const std::string& text);
};
