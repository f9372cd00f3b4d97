#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // Starts decoding these pictures on the worker threads, each then handed to prepare there (which must
    // touch nothing but the sprite), so that a later load() only waits for what is left of its decode.
    // Paths already loaded or on their way are skipped; missing pictures are left to load() to report.
    static void preload(const std::vector<std::string>& paths,
                        const std::function<void(Sprite&)>& prepare = {});
    // Waits for the pictures still on their way and forgets everything.
    static void clear();
};

} // namespace engine
