#include "platform/core/Resources.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::vector<std::string>& rootList() {
    static std::vector<std::string> roots = {std::string(MIRA_CONTENT_DIR) + "/packaged", MIRA_SOURCE_RESOURCES};
    return roots;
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

const std::vector<std::string>& Resources::roots() { return rootList(); }
void Resources::setRoots(std::vector<std::string> roots) { rootList() = std::move(roots); }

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
    for (auto& root : rootList()) {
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
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    std::string file = resolve(path, {".json", ".txt", ""});
    if (file.empty()) return std::nullopt;
    return readFile(file);
}

} // namespace engine
