#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Packaged resources addressed by path without extension ("Config/audioData", "Images/defaultSprite").
// Roots are searched in order: the generated content first, then the hand-written resources, both under
// the installed content folder (Paths::contentPath) unless other roots are set.
class Resources {
public:
    // The file for path with the first of extensions that exists (each tried in every root, root by
    // root); empty when none. A path that already ends in one of extensions is taken as it is.
    // Paths that try to leave a root ("..", absolute) are refused.
    static std::string resolve(std::string_view path, std::initializer_list<std::string_view> extensions);
    // Text of a packaged text resource (.json, .txt or no extension); nothing when missing.
    static std::optional<std::string> loadText(std::string_view path);
    static bool exists(std::string_view path, std::initializer_list<std::string_view> extensions);

    static const std::vector<std::string>& roots();
    static void setRoots(std::vector<std::string> roots);
    // Back to the roots under Paths::contentPath().
    static void followContentPath();
    // The roots of a content folder: packaged/ (generated), then resources/ (hand-written).
    static std::vector<std::string> rootsUnder(const std::string& contentFolder);
    // Reads a whole file through SDL's streams; nothing when it cannot be read.
    static std::optional<std::string> readFile(const std::string& filePath);
};

} // namespace engine
