#include "home/HomeManager.h"

#include "content/ConfigLoad.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace {
engine::Handle<HomeManager> shared;
}

HomeManager* HomeManager::Instance() { return shared.get(); }

void HomeManager::start() {
    if (!shared) shared = this;
    homeLoadFinished = false;
    StartLoadTestConfigAsset();
}

void HomeManager::onDestroy() {
    if (shared.get() == this) shared.reset();
}

void HomeManager::StartLoadTestConfigAsset() {
    ConfigLoad::Source source;
    source.packagedPath = "Config/locaPostion";
    ConfigLoad::packagedOnly(source, [this](const std::string& text) { return ParsingContent(text); }, true);
}

bool HomeManager::ParsingContent(const std::string& text) {
    auto document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!document.is_object() || !document.contains("skins") || !document["skins"].is_object() ||
        !document["skins"].contains("default") || !document["skins"]["default"].is_object()) {
        engine::Log::warning("HomeManager", "the home layout needs \"skins\".\"default\"");
        return false;
    }
    imagePath.clear();
    if (document.contains("skeleton") && document["skeleton"].is_object() && document["skeleton"].contains("images") &&
        document["skeleton"]["images"].is_string())
        imagePath = document["skeleton"]["images"].get<std::string>();
    layoutDocument = std::move(document);
    homeLoadFinished = true;
    return true;
}
