#include "platform/core/Paths.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

std::string defaultDataPath() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "mira-home").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local/share/mira-home").string();
    return (fs::temp_directory_path() / "mira-home").string();
}

std::string defaultCachePath() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return (fs::path(xdg) / "mira-home").string();
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".cache/mira-home").string();
    return (fs::temp_directory_path() / "mira-home-cache").string();
}

void ensureFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Log::error("FILES", "cannot create folder " + path + ": " + ec.message());
}

std::string& dataPath() {
    static std::string p = [] {
        auto d = defaultDataPath();
        ensureFolder(d);
        return d;
    }();
    return p;
}

std::string& cachePath() {
    static std::string p = [] {
        auto d = defaultCachePath();
        ensureFolder(d);
        return d;
    }();
    return p;
}

} // namespace

const std::string& Paths::persistentDataPath() { return dataPath(); }
const std::string& Paths::temporaryCachePath() { return cachePath(); }

void Paths::setPersistentDataPath(const std::string& path) {
    ensureFolder(path);
    dataPath() = path;
}

void Paths::setTemporaryCachePath(const std::string& path) {
    ensureFolder(path);
    cachePath() = path;
}

} // namespace engine
