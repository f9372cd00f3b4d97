/*
 * Fills the dialogue table from the first source that yields one. Init starts requestData, whose
 * routine waits for the download and passes the outcome to LoadComplete, which tries one text
 * after another through initialData. That method builds a separate table and swaps it in only when
 * it has entries, so a source that fails leaves the current table intact.
 */
#include "characters/DialogueDataMgr.h"

#include "content/ConfigLoad.h"
#include "content/DownLoadUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

constexpr const char* kTag = "DialogueDataMgr";

// A missing key or a value that is not a string gives an empty text instead of an exception.
std::string textOf(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

void DialogueDataMgr::Init() {
    Engine::current().keepAcrossLoads(node());
    requestData();
}

void DialogueDataMgr::requestData() {
    // A new request replaces the one under way, so two downloads do not compete to fill the table.
    if (request_) stopRoutine(request_);
    request_ = 0;
    if (url.empty()) {
        LoadComplete(0, {});
        return;
    }
    request_ = startRoutine(download());
}

Routine DialogueDataMgr::download() {
    int result = 0;
    std::string body;
    co_await DownLoadUtil::RequestDownloadData(
        url, kCacheFile,
        [&](int r, const std::string& content) {
            result = r;
            body = content;
        },
        false);
    request_ = 0;
    LoadComplete(result, body);
}

void DialogueDataMgr::LoadComplete(int reuslt, const std::string& content) {
    if (reuslt == 1) {
        if (initialData(content)) {
            // Written only after the text has parsed, so a broken download cannot replace a good
            // saved copy.
            DownLoadUtil::WriteCacheFile(kCacheFile, content);
            return;
        }
        Log::warning(kTag, "the downloaded dialogue table did not parse; the saved or packaged copy is used");
    }
    std::string saved;
    if (ConfigLoad::readCacheFile(kCacheFile, saved) && initialData(saved)) return;
    if (!initialData(ConfigLoad::packagedText(kPackagedPath)))
        Log::warning(kTag, "no dialogue table could be read; the characters have nothing to say");
}

bool DialogueDataMgr::initialData(const std::string& content) {
    // With exceptions off, malformed text yields a discarded value, which is not an array and so
    // fails the next test.
    const auto document = nlohmann::json::parse(content, nullptr, false);
    if (!document.is_array()) return false;
    std::map<std::string, DialogueData> table;
    for (const auto& entry : document) {
        if (!entry.is_object()) continue;
        DialogueData data;
        data.id = textOf(entry, "id");
        if (data.id.empty()) continue;
        data.unlockText = textOf(entry, "unlockText");
        data.lockText = textOf(entry, "lockText");
        data.dialogueContent = textOf(entry, "dialogueContent");
        data.completeTaskText = textOf(entry, "completeTaskText");
        if (auto it = entry.find("type"); it != entry.end() && it->is_number_integer())
            data.type = static_cast<int32_t>(it->get<int64_t>());
        // try_emplace leaves an existing entry alone, which is how the first of two equal ids
        // wins.
        table.try_emplace(data.id, std::move(data));
    }
    if (table.empty()) return false;
    dialogueDatas = std::move(table);
    loaded = true;
    return true;
}
