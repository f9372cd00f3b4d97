#include "platform/ui/SpriteCache.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/WorkerPool.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <future>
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
// A picture on its way: decoded by whichever takes it first, a worker or a load() that cannot wait.
struct PendingDecode {
    std::string file, name;
    std::function<void(Sprite&)> prepare;
    std::atomic<bool> taken{false};
    std::promise<std::shared_ptr<Sprite>> promise;
    std::shared_future<std::shared_ptr<Sprite>> result = promise.get_future().share();

    // Null when the decode failed (load() then decodes again and logs why).
    void run() {
        std::shared_ptr<Sprite> sprite;
        // Through SDL's streams, like every packaged file (safe on a worker: nothing shared).
        const std::string bytes = Resources::readFile(file).value_or(std::string());
        std::string error;
        if (auto texture = Texture::decodeBytes(
                {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, file, error)) {
            sprite = Sprite::whole(std::move(texture), name);
            if (prepare) prepare(*sprite);
        }
        promise.set_value(std::move(sprite));
    }
    bool take() { return !taken.exchange(true); }
};

std::map<std::string, std::shared_ptr<PendingDecode>, std::less<>>& pending() {
    static std::map<std::string, std::shared_ptr<PendingDecode>, std::less<>> m;
    return m;
}

std::string nameOf(std::string_view path) {
    std::string name(path);
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    return name;
}

// Takes a picture decoded ahead into the caches; false when none is on its way or its decode failed.
bool collectPending(std::string_view path) {
    auto it = pending().find(path);
    if (it == pending().end()) return false;
    std::shared_ptr<PendingDecode> decode = it->second;
    pending().erase(it);
    // Not started yet: decoding it here beats waiting behind the queue.
    if (decode->take()) decode->run();
    std::shared_ptr<Sprite> sprite = decode->result.get();
    if (!sprite) return false;
    textures().emplace(std::string(path), sprite->texture());
    sprites().emplace(std::string(path), sprite);
    return true;
}

// Width times height from the picture's header, 0 when it cannot be read.
std::int64_t headerPixels(const std::string& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return 0;
    // The size sits at the start of a PNG; a JPEG's comes after its first markers.
    std::array<std::uint8_t, 4096> head{};
    const std::size_t got = SDL_RWread(rw, head.data(), 1, head.size());
    SDL_RWclose(rw);
    int width = 0, height = 0;
    if (!Texture::readImageSize({head.data(), got}, width, height)) return 0;
    return std::int64_t{width} * height;
}

} // namespace

void SpriteCache::preload(const std::vector<std::string>& paths,
                          const std::function<void(Sprite&)>& prepare) {
    // The loaders are set up here, once, before any thread decodes with them.
    static const int formats = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    (void)formats;
    std::vector<std::pair<std::int64_t, std::shared_ptr<PendingDecode>>> queued;
    for (const std::string& path : paths) {
        if (sprites().count(path) || textures().count(path) || pending().count(path)) continue;
        std::string file = Resources::resolve(path, {".png", ".jpg"});
        if (file.empty()) continue;
        auto decode = std::make_shared<PendingDecode>();
        decode->file = std::move(file);
        decode->name = nameOf(path);
        decode->prepare = prepare;
        pending().emplace(path, decode);
        queued.emplace_back(headerPixels(decode->file), decode);
    }
    // The biggest first: they take longest, so the last to end is a small one and whoever loads the
    // pictures in their own order waits least for it.
    std::stable_sort(queued.begin(), queued.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [pixels, decode] : queued)
        WorkerPool::shared().post([decode = decode] {
            if (decode->take()) decode->run();
        });
}

std::shared_ptr<Texture> SpriteCache::loadTexture(std::string_view path) {
    auto& cache = textures();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (collectPending(path)) return cache.find(path)->second;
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
    if (collectPending(path)) return cache.find(path)->second;
    auto texture = loadTexture(path);
    if (!texture) return nullptr;
    auto sprite = Sprite::whole(texture, nameOf(path));
    cache.emplace(std::string(path), sprite);
    return sprite;
}

bool SpriteCache::exists(std::string_view path) {
    return Resources::exists(path, {".png", ".jpg"});
}

void SpriteCache::clear() {
    for (auto& [path, decode] : pending()) {
        if (decode->take()) decode->run();
        decode->result.wait();
    }
    pending().clear();
    sprites().clear();
    textures().clear();
}

} // namespace engine
