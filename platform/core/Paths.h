#pragma once
#include <string>

namespace engine {

// Where the game keeps files: the persistent data folder (SDL's preferences folder, on Linux
// $XDG_DATA_HOME/mira-home; or --data-dir), the temporary-cache folder, the state folder of the log
// ($XDG_STATE_HOME/mira-home), and the installed content (packaged resources and the server tree).
class Paths {
public:
    // Folder names under the platform's standard places.
    static constexpr const char* appFolder = "mira-home";

    static const std::string& persistentDataPath();
    static const std::string& temporaryCachePath();
    static const std::string& statePath();
    // Creates the folder when missing.
    static void setPersistentDataPath(const std::string& path);
    static void setTemporaryCachePath(const std::string& path);
    static void setStatePath(const std::string& path);

    // Folder of the running program with a trailing slash (SDL's base path); "./" when unknown.
    static std::string programFolder();
    // The installed content: the override when set, else the folder the installation puts beside the
    // program's own (<prefix>/bin/../share/mira-home), which the build tree has too.
    // Holds packaged/ (generated), resources/ (hand-written) and server/ (the served tree).
    static const std::string& contentPath();
    // Points contentPath at another folder (--content-dir); the packaged resource roots follow.
    static void setContentPath(const std::string& path);
};

} // namespace engine
