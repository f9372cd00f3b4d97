/*
 * Reads a level file into shared lists of named rectangles and checks whether they can be played.
 * The default skin fills levelData in file order; the skins named "layout..." are then checked
 * against it and collected in layouts. That order matters, since a layout is valid only relative
 * to the default items. unplayableReason judges whatever levelData holds at the time, and
 * UseLayout replaces its contents with a collected layout.
 */
#include "level/LoadLevelJson.h"

#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"
#include "platform/net/AssetPackage.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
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

// An item's rectangle: an object with a number x, y, width and height.
std::optional<Rect> rectOf(const nlohmann::ordered_json& item) {
    if (!item.is_object()) return std::nullopt;
    const auto x = numberOf(item, "x"), y = numberOf(item, "y"), width = numberOf(item, "width"),
               height = numberOf(item, "height");
    if (!x || !y || !width || !height) return std::nullopt;
    return Rect(*x, *y, *width, *height);
}

bool overlap(const Rect& a, const Rect& b) {
    // x and y are centres, so two rectangles overlap when the centres are closer than half the
    // summed sizes on both axes. Widths 100 and 60 give a limit of 80: centres 79 apart overlap in
    // x, while at exactly 80 the edges only touch, which is allowed.
    return std::abs(a.x - b.x) < (a.width + b.width) / 2 && std::abs(a.y - b.y) < (a.height + b.height) / 2;
}

// One replay layout in levelData's order, or why the set cannot be one.
std::optional<std::vector<LoadLevelJson::Item>> layoutFrom(const nlohmann::ordered_json& skin,
                                                           std::string& why) {
    // Comes from the default skin already in levelData; when null, the test against the map's
    // edges is skipped.
    const Rect* map = LoadLevelJson::find("background");
    std::map<std::string, Rect> places;
    for (const auto& [group, items] : skin.items()) {
        if (!items.is_object()) continue;
        for (const auto& [name, item] : items.items()) {
            // A layout cannot change the map: its own background is ignored and the level's is
            // used below.
            if (name == "background") continue;
            const auto rect = rectOf(item);
            if (!rect) {
                why = "item \"" + name + "\" lacks a number x, y, width or height";
                return std::nullopt;
            }
            // emplace leaves an existing name alone and reports false, which reveals a duplicate
            // even across groups.
            if (!places.emplace(name, *rect).second) {
                why = "item \"" + name + "\" appears twice";
                return std::nullopt;
            }
        }
    }
    std::vector<LoadLevelJson::Item> layout;
    // Walking levelData instead of the skin keeps the play order the same in every layout, however
    // the skin orders its items.
    for (const auto& [name, rect] : LoadLevelJson::levelData) {
        if (name == "background") {
            layout.emplace_back(name, rect);
            continue;
        }
        auto it = places.find(name);
        if (it == places.end()) {
            why = "it does not place \"" + name + "\"";
            return std::nullopt;
        }
        const Rect& place = it->second;
        // Only positions may differ; the sizes must match exactly.
        if (place.width != rect.width || place.height != rect.height) {
            why = "it changes the size of \"" + name + "\"";
            return std::nullopt;
        }
        // The whole rectangle must fit, not just its centre: an item 200 wide at x 90 starts at
        // -10 and is refused. Touching the edge is allowed.
        if (map && (place.x - place.width / 2 < 0 || place.x + place.width / 2 > map->width ||
                    place.y - place.height / 2 < 0 || place.y + place.height / 2 > map->height)) {
            why = "it puts \"" + name + "\" outside the map";
            return std::nullopt;
        }
        // Compares with the items placed so far, so each pair is tested once. The background is
        // left out, since it lies under the items.
        for (const auto& [other, otherPlace] : layout)
            if (other != "background" && overlap(place, otherPlace)) {
                why = "it puts \"" + name + "\" over \"" + other + "\"";
                return std::nullopt;
            }
        layout.emplace_back(name, place);
        // Matched places are removed, so whatever is left after the loop is unknown to the level.
        places.erase(it);
    }
    if (!places.empty()) {
        why = "it places \"" + places.begin()->first + "\", which is not a hidden item of the level";
        return std::nullopt;
    }
    return layout;
}

// A bad set costs only itself, not the level. Positions in layouts count the accepted sets: if
// "layout1" is skipped, "layout2" takes its place.
void readLayouts(const nlohmann::ordered_json& skins) {
    for (const auto& [skinName, skin] : skins.items()) {
        if (!skinName.starts_with("layout") || !skin.is_object()) continue;
        std::string why;
        if (auto layout = layoutFrom(skin, why))
            LoadLevelJson::layouts.push_back(std::move(*layout));
        else
            Log::warning(kTag, "the skin set \"" + skinName + "\" is not a layout of the level: " + why +
                                   "; skipped");
    }
}
} // namespace

std::string LoadLevelJson::levelFilePath(const std::string& levelName) {
    return kRoot + levelName + "/" + levelName + ".json";
}

std::string LoadLevelJson::itemPicturePath(const std::string& levelName, const std::string& itemName) {
    return kRoot + levelName + "/" + itemName + ".png";
}

int LoadLevelJson::LoadLevel(const std::string& levelName, const AssetPackage& package) {
    // Cleared here as well, because a missing file returns before LoadLevelText runs, and the
    // previous level's items must not remain.
    levelData.clear();
    layouts.clear();
    auto text = package.readText(levelFilePath(levelName));
    if (!text) return -1;
    return LoadLevelText(*text);
}

// Gives -1 for a file that cannot be used and 0 otherwise. After -1 levelData may hold the items
// read before the bad one, so it must not be played.
int LoadLevelJson::LoadLevelText(const std::string& text) {
    levelData.clear();
    layouts.clear();
    // Ordered: the file's member order is the play order.
    auto document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!document.is_object()) {
        Log::warning(kTag, "the level file is not a JSON object; check the level package");
        return -1;
    }
    // Without a default skin the result is still 0 with an empty levelData; unplayableReason then
    // reports the missing background.
    if (!document.contains("skins") || !document["skins"].is_object() ||
        !document["skins"].contains("default") || !document["skins"]["default"].is_object())
        return 0;
    std::unordered_set<std::string> seen;
    for (const auto& [group, items] : document["skins"]["default"].items()) {
        if (!items.is_object()) continue;
        for (const auto& [name, item] : items.items()) {
            const auto rect = rectOf(item);
            if (!rect) {
                Log::warning(kTag, "item \"" + name +
                                       "\" lacks a number x, y, width or height; fix the level file");
                return -1;
            }
            // Names must be unique across all groups, because find and the layout check identify
            // items by name alone.
            if (!seen.insert(name).second) {
                Log::warning(kTag, "item \"" + name +
                                       "\" appears twice; item names must be unique in a level file");
                return -1;
            }
            levelData.emplace_back(name, *rect);
        }
    }
    readLayouts(document["skins"]);
    return 0;
}

// Empty means playable. Otherwise the text is a verb phrase for the caller to put after its own
// subject, and only the first problem found is given.
std::string LoadLevelJson::unplayableReason() {
    const Rect* map = find("background");
    if (!map) return "has no \"background\" item";
    // The negated comparison refuses zero and negative sizes, and NaN as well.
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

bool LoadLevelJson::UseLayout(std::size_t index) {
    if (index >= layouts.size()) return false;
    // Overwrites the file's own layout, so returning to it takes another load. The index counts
    // from 0 among the replay layouts.
    levelData = layouts[index];
    return true;
}

// The pointer leads into levelData and is valid only until the list is next loaded or replaced.
const Rect* LoadLevelJson::find(const std::string& itemName) {
    for (const auto& [name, rect] : levelData)
        if (name == itemName) return &rect;
    return nullptr;
}
