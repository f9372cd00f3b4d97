#include "level/LoadLevelJson.h"

#include "platform/core/Log.h"
#include "platform/net/AssetPackage.h"

#include <nlohmann/json.hpp>

#include <unordered_set>

using namespace engine;

namespace {
constexpr const char* kTag = "LoadLevelJson";
constexpr const char* kRoot = "Assets/Game1/Resources/";

bool isNumber(const nlohmann::ordered_json& item, const char* key) {
    return item.contains(key) && item[key].is_number();
}
} // namespace

std::string LoadLevelJson::levelFilePath(const std::string& levelName) {
    return kRoot + levelName + "/" + levelName + ".json";
}

std::string LoadLevelJson::itemPicturePath(const std::string& levelName, const std::string& itemName) {
    return kRoot + levelName + "/" + itemName + ".png";
}

int LoadLevelJson::LoadLevel(const std::string& levelName, const AssetPackage& package) {
    levelData.clear();
    auto text = package.readText(levelFilePath(levelName));
    if (!text) return -1;
    return LoadLevelText(*text);
}

int LoadLevelJson::LoadLevelText(const std::string& text) {
    levelData.clear();
    // Ordered: the file's member order is the play order.
    auto document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!document.is_object()) {
        Log::warning(kTag, "the level file is not a JSON object; check the level package");
        return -1;
    }
    if (!document.contains("skins") || !document["skins"].is_object() || !document["skins"].contains("default") ||
        !document["skins"]["default"].is_object())
        return 0;
    std::unordered_set<std::string> seen;
    for (const auto& [group, items] : document["skins"]["default"].items()) {
        if (!items.is_object()) continue;
        for (const auto& [name, item] : items.items()) {
            if (!item.is_object() || !isNumber(item, "x") || !isNumber(item, "y") || !isNumber(item, "width") ||
                !isNumber(item, "height")) {
                Log::warning(kTag, "item \"" + name + "\" lacks a number x, y, width or height; fix the level file");
                return -1;
            }
            if (!seen.insert(name).second) {
                Log::warning(kTag, "item \"" + name + "\" appears twice; item names must be unique in a level file");
                return -1;
            }
            levelData.emplace_back(name, Rect(item["x"].get<float>(), item["y"].get<float>(),
                                              item["width"].get<float>(), item["height"].get<float>()));
        }
    }
    return 0;
}

const Rect* LoadLevelJson::find(const std::string& itemName) {
    for (const auto& [name, rect] : levelData)
        if (name == itemName) return &rect;
    return nullptr;
}
