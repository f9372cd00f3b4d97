#pragma once
#include "platform/core/Math.h"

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
    // The item's rectangle, or null.
    static const engine::Rect* find(const std::string& itemName);
};
