#include "content/LanaguageManager.h"

#include "content/ConfigLoad.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {
Handle<LanaguageManager> shared;

std::string languageUrl(const std::string& language) {
    return ConfigLoad::resourceUrl("seekrow_language_" + language + ".json");
}

// A member as text: strings as they are, other values in their JSON form, missing as empty.
std::string textOf(const nlohmann::json& item, const char* name) {
    auto it = item.find(name);
    if (it == item.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

void onDownloaded(const LoadedResource&, const ResourceLoadCompletedEventArgs& args) {
    Log::line("LanaguageManager :  Download completed." + args.ResourceName);
}
} // namespace

LanaguageManager* LanaguageManager::Instance() { return shared.get(); }

void LanaguageManager::awake() {
    if (!shared) shared = this;
}

void LanaguageManager::onDestroy() {
    if (shared.get() == this) shared.reset();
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
    std::string url = languageUrl(systemLanguage);
    // Blocks the frame until the server answers or the time-out passes.
    long status = HttpClient::probeStatus(url);
    if (status < 200 || status >= 300) {
        Log::line("defaultConfigURL use English config ~~~");
        url = languageUrl("English");
    }
    defaultConfigURL = url;
    StartLoadConfigAsset(url);
}

void LanaguageManager::StartLoadConfigAsset(const std::string& configUrl) {
    ConfigLoad::Source source;
    source.url = configUrl;
    source.packagedPath = packagedTableFor(systemLanguage);
    source.loadedLabel = "testConfig load finished:   ";
    source.fallbackLog = "testConfig == null , load local-----" + source.packagedPath;
    source.completed = &onDownloaded;
    startRoutine(ConfigLoad::remoteWithFallback(std::move(source),
                                                [this](const std::string& text) { return ParsingContent(text); }));
}

bool LanaguageManager::ParsingContent(const std::string& _data) {
    auto document = nlohmann::json::parse(_data, nullptr, false);
    if (!document.is_array()) {
        Log::warning("LanaguageManager", "the language table is not a JSON array of {\"id\", \"content\"}");
        return false;
    }
    _listCount = document.size();
    for (const auto& item : document) {
        LocalizedItemData entry;
        if (item.is_object()) {
            entry.id = textOf(item, "id");
            entry.content = textOf(item, "content");
        }
        localizedText.push_back(std::move(entry));
    }
    isReady = true;
    Log::line("LanaguageManager :  localizedText load finished !");
    return true;
}

std::string LanaguageManager::Localize(const std::string& key) {
    const LanaguageManager* language = Instance();
    return language ? language->GetLocalizedValue(key) : key;
}

std::string LanaguageManager::GetLocalizedValue(const std::string& key) const {
    for (auto it = localizedText.rbegin(); it != localizedText.rend(); ++it)
        if (it->id == key) return it->content;
    return missingTextString;
}
