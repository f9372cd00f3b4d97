#pragma once
#include "platform/net/PackageCache.h"

#include <memory>
#include <string>

namespace engine {
class AssetPackage;
}

// Where a level's asset package comes from: the package cache first (a level downloaded once plays
// without the network), then the asset-package server, then the copy packaged with the game (the first
// levels, for a fresh install with no network at all). Downloads are kept in the cache, and after a win
// the next level is fetched in the background so that it is there on the train.
class LevelPackages {
public:
    static constexpr const char* cacheFolder = "packages";   // in the persistent data folder
    static constexpr const char* packagedFolder = "Levels/"; // packaged copies, "Levels/<name>.zip"

    // The cache in the persistent data folder, bounded by the build setting "packageCacheMegabytes".
    static engine::PackageCache cache();
    // The asset-package server's URL of the level's package.
    static std::string url(const std::string& levelName);

    // Null when the cache does not hold a sound copy.
    static std::shared_ptr<engine::AssetPackage> fromCache(const std::string& levelName);
    // Null when the game was packaged without one.
    static std::shared_ptr<engine::AssetPackage> packagedCopy(const std::string& levelName);
    // Keeps a package that came from the server.
    static void keep(const engine::AssetPackage& package);

    // Downloads the level's package into the cache without waiting, unless it is kept already or on its
    // way. Runs with the frame loop and outlives the scene that asked; a failure only logs.
    static void prefetch(const std::string& levelName);
    static bool isFetching(const std::string& levelName);
    // 0..1 of a background download on its way; -1 when none is or its length is unknown.
    static float fetchProgress(const std::string& levelName);
};
