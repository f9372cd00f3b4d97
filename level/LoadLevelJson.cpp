#include "level/LoadLevelJson.h"

#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"
#include "platform/net/AssetPackage.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <unordered_set>

using namespace engine;

namespace {
constexpr const char* kTag = "LoadLevelJson";
constexpr const char* kRoot = "Assets/Game1/Resources/";

// A member that is a number within float range.
std::optional<float> numberOf(const nlohmann::ordered_json& item, const char* key) {
    auto it = item.find(key);
    return it == item.end() ? std::nullopt : JsonNumber::real(*it);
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
            const auto x = item.is_object() ? numberOf(item, "x") : std::nullopt;
            const auto y = item.is_object() ? numberOf(item, "y") : std::nullopt;
            const auto width = item.is_object() ? numberOf(item, "width") : std::nullopt;
            const auto height = item.is_object() ? numberOf(item, "height") : std::nullopt;
            if (!x || !y || !width || !height) {
                Log::warning(kTag, "item \"" + name + "\" lacks a number x, y, width or height; fix the level file");
                return -1;
            }
            if (!seen.insert(name).second) {
                Log::warning(kTag, "item \"" + name + "\" appears twice; item names must be unique in a level file");
                return -1;
            }
            levelData.emplace_back(name, Rect(*x, *y, *width, *height));
        }
    }
    return 0;
}

std::string LoadLevelJson::unplayableReason() {
    const Rect* map = find("background");
    if (!map) return "has no \"background\" item";
    if (!(map->width > 0) || !(map->height > 0))
        return "gives the map a size of " + std::to_string(map->width) + " x " + std::to_string(map->height);
    size_t hidden = 0;
    for (const auto& [name, r] : levelData) {
        if (name == "background") continue;
        ++hidden;
        if (!(r.width > 0) || !(r.height > 0))
            return "gives item \"" + name + "\" a size of " + std::to_string(r.width) + " x " +
                   std::to_string(r.height);
        // An item is tapped where it shows: its centre must lie on the map.
        if (!(r.x >= 0 && r.x <= map->width && r.y >= 0 && r.y <= map->height))
            return "puts item \"" + name + "\" at (" + std::to_string(r.x) + ", " + std::to_string(r.y) +
                   "), outside the map";
    }
    if (hidden == 0) return "has no item to find";
    return {};
}

const Rect* LoadLevelJson::find(const std::string& itemName) {
    for (const auto& [name, rect] : levelData)
        if (name == itemName) return &rect;
    return nullptr;
}
