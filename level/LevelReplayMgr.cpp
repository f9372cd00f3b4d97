/*
 * Works out which levels can be replayed, picks a layout for each replay and keeps the level
 * thumbnails. The won levels follow from the stored level number and the loaded catalogue, while
 * the layout last played is stored per level name. PickLayout and playedOwnLayout share that
 * setting, so a replay differs from whatever was shown before it.
 */
#include "level/LevelReplayMgr.h"

#include "platform/core/Services.h"

#include "core/SAUtil.h"
#include "core/SettingKeys.h"
#include "level/LevelDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/net/PackageCache.h"
#include "platform/render/Texture.h"
#include "platform/settings/Settings.h"

#include <algorithm>
#include <filesystem>

using namespace engine;

LevelReplayMgr& LevelReplayMgr::Instance() {
    return engine::Services::current().get<LevelReplayMgr>();
}

void LevelReplayMgr::resetForTests() {
    Instance() = LevelReplayMgr();
}

int LevelReplayMgr::wonCount() {
    const auto& levels = LevelDataMgr::Instance();
    if (!levels.gamelevels) return 0;
    // With 10 levels, a stored number of 1 gives 0 won, 6 gives 5, and 13 is held at 10.
    return std::max(0, std::min(levels.getCurrentLevelIndex() - 1, int(levels.gamelevels->size())));
}

std::vector<int> LevelReplayMgr::wonLevels() {
    std::vector<int> won;
    for (int number = 1, last = wonCount(); number <= last; ++number)
        won.push_back(number);
    return won;
}

int LevelReplayMgr::PickLayout(const std::string& levelName, int layoutCount) {
    auto& store = Settings::current();
    const auto key = SettingKeys::ReplayLayout(levelName);
    int layout = 0;
    if (layoutCount > 1) {
        // The stored layout may be out of range for this layoutCount, so it is clamped first.
        const int last = std::clamp(store.get(key), 0, layoutCount - 1);
        // One of the others, each as likely: draw among count - 1 and step over the last one.
        layout = Engine::current().random().range(0, layoutCount - 1);
        // With 4 layouts and last 1, the draw is 0, 1 or 2 and becomes 0, 2 or 3.
        if (layout >= last) layout += 1;
    }
    store.set(key, layout);
    return layout;
}

void LevelReplayMgr::playedOwnLayout(const std::string& levelName) {
    auto& store = Settings::current();
    const auto key = SettingKeys::ReplayLayout(levelName);
    // No stored key stands for layout 0, so the next replay draws among the others.
    if (store.hasKey(key)) store.deleteKey(key);
}

std::string LevelReplayMgr::thumbnailPath(const std::string& levelName) {
    if (!PackageCache::isValidName(levelName)) return {};
    const std::string folder = SAUtil::GetFolderInPersist("thumbnail/levels");
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / (levelName + ".png")).string();
}

void LevelReplayMgr::keepThumbnail(const std::string& levelName, const Texture& map) {
    const std::string path = thumbnailPath(levelName);
    std::error_code ec;
    // The error_code form of exists does not throw; on an error it returns false and the picture
    // is written.
    if (path.empty() || map.isEmpty() || std::filesystem::exists(path, ec)) return;
    map.downscaled(thumbnailPixels)->savePng(path);
}
