#pragma once
#include <string>

namespace engine {

// Where the game keeps files: the persistent data folder ($XDG_DATA_HOME/mira-home, or --data-dir),
// the temporary-cache folder beside it, and the packaged resource roots searched in order.
class Paths {
public:
    static const std::string& persistentDataPath();
    static const std::string& temporaryCachePath();
    // Creates the folder when missing.
    static void setPersistentDataPath(const std::string& path);
    static void setTemporaryCachePath(const std::string& path);
};

} // namespace engine
