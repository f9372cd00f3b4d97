#pragma once
#include "platform/core/Component.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

// Owner of the dialogue table. Here: its load, a step-wise download into "DialogueData.db" with the
// saved copy and then the packaged copy as fallbacks; the entries are decoded from dialogueDocument
// by the dialogue logic.
class DialogueDataMgr : public engine::Component {
public:
    std::string url; // empty: the download always fails
    nlohmann::ordered_json dialogueDocument;
    bool loaded = false;

    // Keeps the node across scene changes and starts the load.
    void Init();
    void requestData();
    void LoadComplete(int reuslt, const std::string& content);
    bool initialData(const std::string& content);

private:
    std::uint64_t request_ = 0;
};
