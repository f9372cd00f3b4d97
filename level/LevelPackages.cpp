/*
 * Looks up level packages in the cache or among the packaged copies, and fills the cache from the
 * server. Each lookup stands alone and gives null on a miss, so the caller decides the order.
 * prefetch enters its request in a map by level name, which is how isFetching and fetchProgress
 * find it; the completion removes the entry and keeps the package.
 */
#include "level/LevelPackages.h"

#include "level/GameController.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/net/AssetPackage.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <filesystem>
#include <map>

using namespace engine;

namespace {

constexpr const char* kTag = "LevelPackages";
constexpr int kDefaultCacheMegabytes = 256;

// The background downloads by level name. One that was aborted (the client cancelled at quit) is done
// without its completion having run, so it counts as over.
std::map<std::string, std::shared_ptr<HttpRequest>>& fetching() {
    static std::map<std::string, std::shared_ptr<HttpRequest>> requests;
    return requests;
}

} // namespace

PackageCache LevelPackages::cache() {
    // At least one megabyte, even when the setting is zero or negative.
    const int megabytes =
        std::max(1, BuildSettings::instance().integer("packageCacheMegabytes", kDefaultCacheMegabytes));
    // Widened before the shift: 256 becomes 268435456 bytes, while a 32-bit int would overflow
    // from 2048 megabytes on.
    return PackageCache((std::filesystem::path(Paths::persistentDataPath()) / cacheFolder).string(),
                        std::uintmax_t(megabytes) << 20);
}

std::string LevelPackages::url(const std::string& levelName) {
    return BuildSettings::instance().string("packageBaseUrl") + GameController::packagePath + levelName;
}

std::shared_ptr<AssetPackage> LevelPackages::fromCache(const std::string& levelName) {
    return cache().open(levelName);
}

std::shared_ptr<AssetPackage> LevelPackages::packagedCopy(const std::string& levelName) {
    // The name is checked before it becomes part of a file path.
    if (!PackageCache::isValidName(levelName)) return nullptr;
    const std::string path = Resources::resolve(packagedFolder + levelName, {".zip"});
    if (path.empty()) return nullptr;
    auto bytes = Resources::readFile(path);
    return bytes ? AssetPackage::open(std::move(*bytes), levelName) : nullptr;
}

void LevelPackages::keep(const AssetPackage& package) {
    // A package without bytes has nothing to write and is skipped.
    if (!package.bytes().empty()) cache().store(package.name(), package.bytes());
}

bool LevelPackages::isFetching(const std::string& levelName) {
    auto it = fetching().find(levelName);
    if (it == fetching().end()) return false;
    if (!it->second->isDone()) return true;
    // Also drops the entry of a finished request, so the map does not hold on to it.
    fetching().erase(it);
    return false;
}

float LevelPackages::fetchProgress(const std::string& levelName) {
    auto it = fetching().find(levelName);
    // Tests isDone itself, as a finished request may still be in the map until isFetching is
    // called.
    return it != fetching().end() && !it->second->isDone() ? it->second->progress() : -1.0f;
}

void LevelPackages::prefetch(const std::string& levelName) {
    // Repeated calls are harmless: a level on its way or already in the cache starts no second
    // download.
    if (levelName.empty() || isFetching(levelName) || !PackageCache::isValidName(levelName) ||
        cache().contains(levelName))
        return;
    Log::info(kTag, "fetching " + levelName + " in the background");
    fetching()[levelName] =
        HttpClient::instance().get(url(levelName), [levelName](const HttpRequest& request) {
            // Comes before the checks, so a failed download does not block a later attempt.
            fetching().erase(levelName);
            if (!request.succeeded()) {
                Log::info(kTag,
                          levelName + " was not fetched (" + request.error() + "); it downloads when played");
                return;
            }
            // Only a sound package is kept: an error page answered with success never replaces one.
            auto package = AssetPackage::open(request.body(), levelName);
            if (!package) return;
            keep(*package);
            Log::info(kTag, levelName + " is kept for playing without the network (" +
                                std::to_string(package->bytes().size() / 1024) + " KB)");
        });
}
