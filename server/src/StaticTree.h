#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace miraserver {

// A folder served read-only by URL path. Nothing outside the folder is ever reachable: a path that
// does not decode cleanly, holds "..", a backslash or NUL, or resolves (symbolic links followed)
// outside the root is simply not there.
class StaticTree {
public:
    explicit StaticTree(const std::filesystem::path& root);

    const std::filesystem::path& root() const { return root_; }
    // The regular file for a request target ("/a/b.json?x=1"), or nullopt.
    std::optional<std::filesystem::path> resolve(std::string_view target) const;

    // Percent-decodes a URL path once; nullopt on a broken escape.
    static std::optional<std::string> decodePath(std::string_view encoded);
    // By extension: .json, .png, .wav, .html; no extension means a level package (zip).
    static std::string contentTypeFor(const std::filesystem::path& file);

private:
    std::filesystem::path root_;
};

} // namespace miraserver
