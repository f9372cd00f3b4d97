#pragma once
#include <string>
#include <vector>

namespace engine {
class Texture;
}

// Replays of won levels. A replay plays a level again with its items at another layout, gives no star and
// leaves the level number alone. The replay panel names the level; the next level session takes it.
// Process-wide, made on first access.
class LevelReplayMgr {
public:
    static LevelReplayMgr& Instance();

    // Number (1-based) of the level the next level session replays; 0: it plays the next level as usual.
    int replayLevel = 0;

    // The levels won so far, by number: from 1 to the stored level number - 1, at most the catalogue's
    // length (past its end the catalogue plays again from its start). Empty before the catalogue loads.
    static std::vector<int> wonLevels();
    // How many those are (the menu asks every frame whether there is any).
    static int wonCount();
    // The layout a replay of the level shows, of layoutCount (0 is the level file's own, k its k-th
    // replay layout): drawn by the engine's seeded source among all but the one played last, and stored
    // as played. With one layout, that one.
    static int PickLayout(const std::string& levelName, int layoutCount);
    // A normal play shows the level file's own layout: it is the one played last.
    static void playedOwnLayout(const std::string& levelName);

    // The level's thumbnail in the image cache ("thumbnail/levels/" + name + ".png" in the persistent data
    // folder); empty when the folder cannot be made.
    static std::string thumbnailPath(const std::string& levelName);
    // Writes the thumbnail from the level's map picture unless there is one already.
    static void keepThumbnail(const std::string& levelName, const engine::Texture& map);
    static constexpr int thumbnailPixels = 256; // the longer side

    // Forgets the in-memory state (a new process, for tests).
    static void resetForTests();
};
