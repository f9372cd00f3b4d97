/*
 * Loads the list of levels and tracks which one the player is on. Init starts the catalogue load
 * and reads the stored level number without waiting for the load, so names stay empty until a
 * catalogue has been accepted. levelFinish moves the number on, in memory and in the settings.
 * Names are then looked up by wrapping that number around the catalogue.
 */
#include "level/LevelDataMgr.h"

#include "platform/core/Services.h"

#include "content/ConfigLoad.h"
#include "content/ConfigRoot.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/settings/Settings.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {
constexpr const char* kTag = "LevelDataMgr";
constexpr const char* kFileA = "seekrow_level_1.0a.json";
constexpr const char* kFileB = "seekrow_level_1.0b.json";
} // namespace

LevelDataMgr& LevelDataMgr::Instance() {
    return engine::Services::current().get<LevelDataMgr>();
}

void LevelDataMgr::resetForTests() {
    Instance() = LevelDataMgr();
}

LevelDataMgr::LevelDataMgr() : levelUrl(ConfigLoad::resourceUrl(kFileA)) {}

std::string LevelDataMgr::urlForGroup(const std::string& group) {
    return ConfigLoad::resourceUrl(group == "B" ? kFileB : kFileA);
}

void LevelDataMgr::Init() {
    if (inited) return;
    // The base URL may have been set after this object was made.
    levelUrl = ConfigLoad::resourceUrl(kFileA);
    Engine::current().startRoutine(loadCatalogue(), nullptr);
    curLevel = getCurrentLevelIndex();
    inited = true;
}

// Uses this object's own members only before the co_await; what follows goes through Instance().
Routine LevelDataMgr::loadCatalogue() {
    ConfigRoot* root = ConfigRoot::Instance();
    const std::string group = root ? root->CurrentAB : std::string();
    // With no group, or one other than A and B, the URL set by Init stays.
    if (group == "A" || group == "B") levelUrl = urlForGroup(group);

    ConfigLoad::Source source;
    source.url = levelUrl;
    source.packagedPath = "Config/levelJsonChina";
    // Offline the last catalogue seen names the levels, so the next one is the package that was kept.
    source.cacheFile = cacheFile;
    source.loadedLabel = "load net level config ----- ";
    source.fallbackLog = "load local level config ----- ";
    co_await ConfigLoad::remoteWithFallback(std::move(source), [](const std::string& text) {
        auto parsed = ParseCatalogue(text);
        // False rejects this text and leaves gamelevels as it was.
        if (!parsed) return false;
        // The instance, not a capture: a test may reset it while a load runs.
        Instance().gamelevels = std::move(parsed);
        return true;
    });
    // Reached even when every text was rejected, so code waiting on this flag must still test
    // gamelevels.
    Instance().loadFinished = true;
}

std::optional<std::vector<levelData>> LevelDataMgr::ParseCatalogue(const std::string& text) {
    // With exceptions off, broken JSON gives a discarded value, which is not an array, so the next
    // test catches it too.
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_array()) {
        Log::warning(kTag, "the level catalogue is not a JSON array; check the seekrow_level files");
        return std::nullopt;
    }
    std::vector<levelData> levels;
    for (const auto& entry : document) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            Log::warning(kTag, "a catalogue entry has no \"name\" text; check the seekrow_level files");
            // One bad entry rejects the whole catalogue; skipping it would shift the number of
            // every later level.
            return std::nullopt;
        }
        levels.push_back({entry["name"].get<std::string>()});
    }
    // Taken, it would leave every level without a name to play.
    if (levels.empty()) {
        Log::warning(kTag, "the level catalogue lists no level; check the seekrow_level files");
        return std::nullopt;
    }
    return levels;
}

int LevelDataMgr::getCurrentLevelIndex() const {
    return Settings::current().get(SettingKeys::HuntPlayLevel);
}

// Leaves curLevel alone; levelFinish updates both.
void LevelDataMgr::setCurrentLevelIndex(int level) {
    Settings::current().set(SettingKeys::HuntPlayLevel, level);
    TGAEvent::TrackUserUpdateProperty("level_count", double(level));
}

void LevelDataMgr::levelFinish() {
    // At the largest int the addition gives nothing, and the number stays rather than overflowing.
    const std::optional<int> next = math::addChecked(curLevel, 1);
    if (!next) {
        Log::warning(kTag, "the level number " + std::to_string(curLevel) + " cannot grow further; it stays");
        return;
    }
    curLevel = *next;
    setCurrentLevelIndex(curLevel);
}

std::string LevelDataMgr::GetCurLevelName() const {
    return GetLevelName(curLevel);
}

std::string LevelDataMgr::GetLevelName(int number) const {
    if (number <= 0 || !gamelevels || gamelevels->empty()) return {};
    const int count = int(gamelevels->size());
    // Subtracting first makes the 1-based number an index: with 10 levels, number 10 gives index 9
    // and number 11 gives index 0 again.
    return (*gamelevels)[size_t((number - 1) % count)].name;
}
