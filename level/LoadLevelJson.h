#pragma once
#include "platform/core/Math.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class AssetPackage;
}

// Reader of a level file: the items of the most recent level, in file order (group by group, member
// order inside a group). That order is the order of the item bar and of the find hint.
class LoadLevelJson {
public:
    using Item = std::pair<std::string, engine::Rect>; // name -> (x, y, width, height), map units

    static inline std::vector<Item> levelData;
    // Other places of the same items, for replays, each in levelData's order ("background" as it is): from
    // the skin sets named "layout" followed by a number, in file order. A set is kept only when it places
    // exactly the hidden items of "default", each at its size, inside the map and clear of each other.
    static inline std::vector<std::vector<Item>> layouts;

    // "Assets/Game1/Resources/" + levelName + "/" + levelName + ".json"
    static std::string levelFilePath(const std::string& levelName);
    // "Assets/Game1/Resources/" + levelName + "/" + itemName + ".png"
    static std::string itemPicturePath(const std::string& levelName, const std::string& itemName);

    // Empties levelData and fills it from the level file in package. -1 when the file does not yield
    // a JSON object, or (logged) when an item is malformed or its name repeats; levelData then holds
    // the items before that one. 0 otherwise.
    static int LoadLevel(const std::string& levelName, const engine::AssetPackage& package);
    // The same for a level file's text.
    static int LoadLevelText(const std::string& text);
    // Why the items read cannot make a level that can be won (no "background", a map or an item without
    // a size, an item off the map, nothing to find), as the end of a sentence; empty when they can.
    static std::string unplayableReason();
    // Puts levelData's items at the places of layouts[index]; false (nothing changed) when there is none.
    static bool UseLayout(std::size_t index);
    // The item's rectangle, or null.
    static const engine::Rect* find(const std::string& itemName);
};
