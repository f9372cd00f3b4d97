#include "home/ReplaceItemManager.h"

#include "content/ConfigLoad.h"
#include "platform/core/Log.h"

void ReplaceItemManager::start() {
    replaceLoadFinished = false;
    url = ConfigLoad::resourceUrl("seekrow_ReplaceItemConfig.json");
    StartLoadConfigAsset();
}

void ReplaceItemManager::StartLoadConfigAsset() {
    ConfigLoad::Source source;
    source.url = url;
    source.packagedPath = "Config/ReplaceItemConfig";
    source.fallbackLog = "testConfig == null , load local";
    source.completed = &ReplaceItemManager::OnDownloadCompleted;
    startRoutine(ConfigLoad::remoteWithFallback(std::move(source),
                                                [this](const std::string& text) { return ParsingContent(text); }));
}

bool ReplaceItemManager::ParsingContent(const std::string& text) {
    auto document = nlohmann::json::parse(text, nullptr, false);
    auto listOf = [&document](const char* root) {
        return document.is_object() && document.contains(root) && document[root].is_object() &&
               document[root].contains("item") && document[root]["item"].is_array();
    };
    if (!listOf("ReplaceConfig") || !listOf("ClearConfig")) {
        engine::Log::warning("ReplaceItemManager",
                             "the replacement configuration needs \"ReplaceConfig\".\"item\" and \"ClearConfig\".\"item\"");
        return false;
    }
    configDocument = std::move(document);
    replaceLoadFinished = true;
    return true;
}

void ReplaceItemManager::OnDownloadCompleted(const LoadedResource&, const ResourceLoadCompletedEventArgs& args) {
    engine::Log::line("ReplaceItemManager :  Download completed." + args.ResourceName);
}
