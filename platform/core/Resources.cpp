#include "platform/core/Resources.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

struct RootList {
    std::vector<std::string> roots;
    bool chosen = false;  // by setRoots; otherwise they follow Paths::contentPath()
    std::string followed; // the content folder the roots were made for
};

RootList& rootList() {
    static RootList list;
    return list;
}

bool isSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    std::filesystem::path p{std::string(path)};
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

} // namespace

std::vector<std::string> Resources::rootsUnder(const std::string& contentFolder) {
    return {contentFolder + "/packaged", contentFolder + "/resources"};
}

const std::vector<std::string>& Resources::roots() {
    auto& list = rootList();
    if (!list.chosen && list.followed != Paths::contentPath()) {
        list.followed = Paths::contentPath();
        list.roots = rootsUnder(list.followed);
    }
    return list.roots;
}

void Resources::setRoots(std::vector<std::string> roots) {
    rootList() = {std::move(roots), true, {}};
}

void Resources::followContentPath() {
    rootList() = {};
}

std::string Resources::resolve(std::string_view path, std::initializer_list<std::string_view> extensions) {
    if (!isSafeRelative(path)) {
        Log::warning("RESOURCES", "refused resource path \"" + std::string(path) + "\"");
        return {};
    }
    // A path that already ends in one of the extensions names its file: it is not tried with another.
    const bool named = std::any_of(extensions.begin(), extensions.end(), [path](std::string_view ext) {
        return !ext.empty() && path.size() > ext.size() && path.ends_with(ext);
    });
    const std::initializer_list<std::string_view> asGiven = {""};
    std::error_code ec;
    for (auto& root : roots()) {
        for (auto ext : named ? asGiven : extensions) {
            std::string file = root + "/" + std::string(path) + std::string(ext);
            if (std::filesystem::is_regular_file(file, ec)) return file;
        }
    }
    return {};
}

bool Resources::exists(std::string_view path, std::initializer_list<std::string_view> extensions) {
    return !resolve(path, extensions).empty();
}

std::optional<std::string> Resources::readFile(const std::string& filePath) {
    // Through SDL's streams, which also read the assets packed inside a phone's application.
    SDL_RWops* rw = SDL_RWFromFile(filePath.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string bytes;
    const Sint64 size = SDL_RWsize(rw);
    // Nothing packaged comes near this; a folder opened as a file reports a size beyond it.
    constexpr Sint64 kMaxBytes = Sint64(1) << 31;
    if (size > kMaxBytes) {
        SDL_RWclose(rw);
        return std::nullopt;
    }
    if (size > 0) bytes.reserve(std::size_t(size));
    char chunk[16384];
    std::size_t got = 0;
    while ((got = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0)
        bytes.append(chunk, got);
    // A short read that is not the end of the file (a folder, an I/O error) is a failure.
    const bool complete = size < 0 || Sint64(bytes.size()) == size;
    SDL_RWclose(rw);
    if (!complete) return std::nullopt;
    return bytes;
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    std::string file = resolve(path, {".json", ".txt", ""});
    if (file.empty()) return std::nullopt;
    return readFile(file);
}

} // namespace engine
