#include "platform/ui/SpriteCache.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& sprites() {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> m;
    return m;
}
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> m;
    return m;
}
} // namespace

std::shared_ptr<Texture> SpriteCache::loadTexture(std::string_view path) {
    auto& cache = textures();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string file = Resources::resolve(path, {".png", ".jpg"});
    if (file.empty()) {
        Log::warning("SPRITE", "no picture at \"" + std::string(path) + "\"");
        return nullptr;
    }
    auto texture = Texture::loadFile(file);
    if (!texture || texture->isEmpty()) return nullptr;
    cache.emplace(std::string(path), texture);
    return texture;
}

std::shared_ptr<Sprite> SpriteCache::load(std::string_view path) {
    auto& cache = sprites();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto texture = loadTexture(path);
    if (!texture) return nullptr;
    std::string name(path);
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    auto sprite = Sprite::whole(texture, name);
    cache.emplace(std::string(path), sprite);
    return sprite;
}

bool SpriteCache::exists(std::string_view path) { return Resources::exists(path, {".png", ".jpg"}); }

void SpriteCache::clear() {
    sprites().clear();
    textures().clear();
}

} // namespace engine
