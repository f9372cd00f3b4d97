#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Sprite;
class Texture;

// Packaged pictures by resource path without extension ("Images/defaultSprite"), loaded once.
class SpriteCache {
public:
    // Null (one log line) when the picture is missing or unreadable.
    static std::shared_ptr<Sprite> load(std::string_view path);
    static std::shared_ptr<Texture> loadTexture(std::string_view path);
    static bool exists(std::string_view path);
    static void clear();
};

} // namespace engine
