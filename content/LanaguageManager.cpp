/*
 * Loads the language table and answers key lookups from it. At start the packaged table is read
 * first as a backstop, then a blocking probe picks the remote URL, and a routine loads that table
 * through ConfigLoad. Each accepted document is appended to the entries already held, and lookups
 * search from the end, so later entries win over earlier ones with the same id. isReady decides
 * what an unknown key shows.
 */
#include "content/LanaguageManager.h"

#include "content/ConfigLoad.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <iterator>
#include <optional>

using namespace engine;

namespace {

std::string languageUrl(const std::string& language) {
    return ConfigLoad::resourceUrl("seekrow_language_" + language + ".json");
}

// A member as text: strings as they are, other values in their JSON form, missing as empty.
std::string textOf(const nlohmann::json& item, const char* name) {
    // Lets an entry with a numeric id still be read: an id of 7 becomes the key "7".
    auto it = item.find(name);
    if (it == item.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// The entries of a table document; nothing (logged) for a text that is not a table or holds no usable
// entry, an object with a non-empty "id" text and a "content" text. Entries that are not usable are kept
// as read: they cannot hide the usable ones.
std::optional<std::vector<LocalizedItemData>> readTable(const std::string& text) {
    // With exceptions switched off, malformed JSON yields a discarded value, which is not an array
    // and so fails the next check.
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_array()) {
        Log::warning("LanaguageManager", "the language table is not a JSON array of {\"id\", \"content\"}");
        return std::nullopt;
    }
    std::vector<LocalizedItemData> entries;
    // One good entry is enough for the whole table: [{"id":"ok","content":"OK"}, 5] gives two
    // entries, the second with empty texts. An empty array leaves this false and is refused.
    bool usable = false;
    for (const auto& item : document) {
        LocalizedItemData entry;
        if (item.is_object()) {
            entry.id = textOf(item, "id");
            entry.content = textOf(item, "content");
            const auto id = item.find("id");
            const auto content = item.find("content");
            // The type checks look at the JSON itself because textOf has already turned numbers
            // into text; an entry with id 7 is stored but does not make the table usable.
            usable = usable || (id != item.end() && id->is_string() && !entry.id.empty() &&
                                content != item.end() && content->is_string());
        }
        entries.push_back(std::move(entry));
    }
    if (!usable) {
        Log::warning("LanaguageManager", "the language table holds no {\"id\", \"content\"} pair of texts");
        return std::nullopt;
    }
    return entries;
}

// The pointer leads into the vector and is valid only until the table changes; GetLocalizedValue
// copies the content at once.
const LocalizedItemData* lastWithId(const std::vector<LocalizedItemData>& table, const std::string& key) {
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (it->id == key) return &*it;
    return nullptr;
}

void onDownloaded(const LoadedResource&, const ResourceLoadCompletedEventArgs& args) {
    Log::line("LanaguageManager :  Download completed." + args.loggable());
}
} // namespace

void LanaguageManager::awake() {
    YaSingleMono::awake();
}

void LanaguageManager::start() {
    isReady = false;
    InitLanaguageSystem();
}

std::string LanaguageManager::packagedTableFor(const std::string& language) {
    return usesChinese(language) ? "Config/Lanaguage/Chinese" : "Config/Lanaguage/English";
}

bool LanaguageManager::usesChinese(const std::string& language) {
    return language == "ChineseSimplified";
}

void LanaguageManager::InitLanaguageSystem() {
    systemLanguage = Device::systemLanguage();
    // The packaged table stands behind whichever table loads, for the keys that one lacks.
    packagedFallback = readTable(ConfigLoad::packagedText(packagedTableFor(systemLanguage)))
                           .value_or(std::vector<LocalizedItemData>());
    std::string url = languageUrl(systemLanguage);
    // Blocks the frame until the server answers or the time-out passes.
    long status = HttpClient::probeStatus(url);
    // Any status outside 200..299, such as 404, switches the remote file to English.
    // systemLanguage stays as it is, so the packaged table still follows the device's language.
    if (status < 200 || status >= 300) {
        Log::line("defaultConfigURL use English config ~~~");
        url = languageUrl("English");
    }
    defaultConfigURL = url;
    StartLoadConfigAsset(url);
}

void LanaguageManager::StartLoadConfigAsset(const std::string& configUrl) {
    // No cacheFile is set, so a remote text that is missing or refused leads straight to the
    // packaged table.
    ConfigLoad::Source source;
    source.url = configUrl;
    source.packagedPath = packagedTableFor(systemLanguage);
    source.loadedLabel = "testConfig load finished:   ";
    source.fallbackLog = "testConfig == null , load local-----" + source.packagedPath;
    source.completed = &onDownloaded;
    // The lambda may hold this because the routine runs on this component and ends with it.
    startRoutine(ConfigLoad::remoteWithFallback(
        std::move(source), [this](const std::string& text) { return ParsingContent(text); }));
}

bool LanaguageManager::ParsingContent(const std::string& _data) {
    auto entries = readTable(_data);
    if (!entries) return false;
    // Counts this document only, while localizedText grows with each load. LocalizedText waits
    // until the table holds at least this many entries.
    _listCount = entries->size();
    localizedText.insert(localizedText.end(), std::make_move_iterator(entries->begin()),
                         std::make_move_iterator(entries->end()));
    isReady = true;
    Log::line("LanaguageManager :  localizedText load finished !");
    return true;
}

std::string LanaguageManager::Localize(const std::string& key) {
    const LanaguageManager* language = Instance();
    return language ? language->GetLocalizedValue(key) : key;
}

std::string LanaguageManager::GetLocalizedValue(const std::string& key) const {
    if (const LocalizedItemData* entry = lastWithId(localizedText, key)) return entry->content;
    // Until a table has loaded, an unknown key gives missingTextString and the packaged table is
    // not asked. Afterwards the order is loaded table, packaged table, then the key itself.
    if (!isReady) return missingTextString;
    if (const LocalizedItemData* entry = lastWithId(packagedFallback, key)) return entry->content;
    return key;
}
