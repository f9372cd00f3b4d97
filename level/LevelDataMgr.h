#pragma once
#include "level/levelData.h"

#include "platform/core/Routine.h"

#include <optional>
#include <string>
#include <vector>

// The level catalogue and the player's place in it. Process-wide, made on first access.
class LevelDataMgr {
public:
    // The last catalogue that came from the server, in the persistent data folder.
    static constexpr const char* cacheFile = "LevelData.db";

    static LevelDataMgr& Instance();

    bool inited = false;
    // Current level number, 1-based; 0 stands for no level.
    int curLevel = 0;
    // The catalogue in play order; absent until it has loaded.
    std::optional<std::vector<levelData>> gamelevels;
    std::string levelUrl;
    // The catalogue load has ended, whether or not it gave a catalogue.
    bool loadFinished = false;

    LevelDataMgr();
    // Once per process: starts the catalogue load (without waiting) and reads the level number.
    void Init();
    // The stored "HuntPlayLevel" (default 1).
    int getCurrentLevelIndex() const;
    // Stores the level number and reports it as the user property "level_count".
    void setCurrentLevelIndex(int level);
    void levelFinish();
    // Empty when curLevel is 0 or no catalogue is there. A number past the end of the catalogue plays
    // it again from its start: level k plays entry (k - 1) mod count.
    std::string GetCurLevelName() const;
    // The name of level number (1-based) as GetCurLevelName gives it for curLevel = number.
    std::string GetLevelName(int number) const;

    // A catalogue document: an array of one or more objects with a string "name". Nothing (logged)
    // otherwise.
    static std::optional<std::vector<levelData>> ParseCatalogue(const std::string& text);
    // Catalogue URLs of the two groups.
    static std::string urlForGroup(const std::string& group);

    // Forgets the in-memory state (a new process, for tests).
    static void resetForTests();

private:
    engine::Routine loadCatalogue();
};
