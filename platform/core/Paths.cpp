/*
 * Works out the folders for data, cache, state and installed content. The three writable ones are
 * slots filled on first read, which builds the default path and creates the folder; a path set
 * before that read keeps the default from being made. The content path is found once from the
 * program's location, is not created here, and gives way to an override.
 */
#include "platform/core/Paths.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {
namespace fs = std::filesystem;

// From the install directories of the build: "../share/mira-home" with the standard ones.
constexpr const char* kContentBesideProgram = MIRA_CONTENT_BESIDE_PROGRAM;

std::string withoutTrailingSlash(std::string path) {
    // Stops at one character so that the root "/" survives.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An XDG base folder ($VARIABLE, else $HOME/fallback) with our folder under it; empty without either.
std::string xdgFolder(const char* variable, const char* homeFallback) {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv(variable); xdg && *xdg)
        return (fs::path(xdg) / Paths::appFolder).string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / homeFallback / Paths::appFolder).string();
    return {};
}

std::string defaultDataPath() {
    // SDL knows each platform's place for an app's own files and creates it.
    if (char* pref = SDL_GetPrefPath("", Paths::appFolder)) {
        // SDL ends the path with a separator and leaves freeing it to the caller, so it is copied
        // before SDL_free.
        std::string path = withoutTrailingSlash(pref);
        SDL_free(pref);
        return path;
    }
    return (fs::temp_directory_path() / Paths::appFolder).string();
}

std::string defaultCachePath() {
    auto path = xdgFolder("XDG_CACHE_HOME", ".cache");
    return path.empty() ? (fs::temp_directory_path() / "mira-home-cache").string() : path;
}

std::string defaultStatePath() {
    auto path = xdgFolder("XDG_STATE_HOME", ".local/state");
    // Falls back to a folder inside the default data folder, not inside one chosen with
    // setPersistentDataPath().
    return path.empty() ? (fs::path(defaultDataPath()) / "state").string() : path;
}

void ensureFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Failure is only logged: the slot keeps the path, and later file access there will fail by
    // itself.
    if (ec) Log::error("FILES", "cannot create folder " + path + ": " + ec.message());
}

// A folder made on first use from its default, unless set before.
struct Folder {
    std::string (*makeDefault)();
    std::string path;
    const std::string& get() {
        // An empty path marks a slot not filled yet.
        if (path.empty()) {
            path = makeDefault();
            ensureFolder(path);
        }
        return path;
    }
    void set(const std::string& to) {
        ensureFolder(to);
        path = to;
    }
};

Folder& dataFolder() {
    static Folder folder{defaultDataPath, {}};
    return folder;
}
Folder& cacheFolder() {
    static Folder folder{defaultCachePath, {}};
    return folder;
}
Folder& stateFolder() {
    static Folder folder{defaultStatePath, {}};
    return folder;
}

std::string& contentOverride() {
    static std::string path;
    return path;
}

} // namespace

// The reference is to the slot itself, so a later setter call changes the text its holder sees.
const std::string& Paths::persistentDataPath() {
    return dataFolder().get();
}
const std::string& Paths::temporaryCachePath() {
    return cacheFolder().get();
}
const std::string& Paths::statePath() {
    return stateFolder().get();
}
void Paths::setPersistentDataPath(const std::string& path) {
    dataFolder().set(path);
}
void Paths::setTemporaryCachePath(const std::string& path) {
    cacheFolder().set(path);
}
void Paths::setStatePath(const std::string& path) {
    stateFolder().set(path);
}

std::string Paths::programFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return "./";
    std::string folder = base;
    SDL_free(base);
    return folder;
}

const std::string& Paths::contentPath() {
    static const std::string besideProgram = [] {
        std::error_code ec;
        // Resolves ".." and links for the part that exists and accepts a missing rest:
        // /opt/app/bin/ with ../share/x becomes /opt/app/share/x.
        auto path = fs::weakly_canonical(fs::path(programFolder()) / kContentBesideProgram, ec);
        return ec ? programFolder() + kContentBesideProgram : path.string();
    }();
    // Setting an empty override brings the default back.
    return contentOverride().empty() ? besideProgram : contentOverride();
}

void Paths::setContentPath(const std::string& path) {
    contentOverride() = withoutTrailingSlash(path);
}

} // namespace engine
