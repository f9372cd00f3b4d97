#pragma once
#include "characters/DialogueData.h"

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <map>
#include <string>

// Owner of the dialogue table: the download of url into "DialogueData.db", else the saved copy, else
// the packaged "Config/DialogueData". Only a table that parses is saved or taken.
class DialogueDataMgr : public engine::Component {
public:
    std::map<std::string, DialogueData> dialogueDatas;
    std::string url; // remote address; empty: the saved or packaged copy, without a request
    bool loaded = false;

    // Keeps the node across scene changes and starts the load.
    void Init();
    void requestData();
    // reuslt 1: content is the downloaded table; 0: the saved copy, else the packaged one.
    void LoadComplete(int reuslt, const std::string& content);
    // A JSON array of entries; the first entry of an id stays. False (table as it was) when the text
    // is not such an array or holds no entry with an id.
    bool initialData(const std::string& content);

    static constexpr const char* kCacheFile = "DialogueData.db";
    static constexpr const char* kPackagedPath = "Config/DialogueData";

private:
    engine::Routine download();
    std::uint64_t request_ = 0;
};
