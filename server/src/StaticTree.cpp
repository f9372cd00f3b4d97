/*
 * Maps a URL target to a regular file below one root folder. A target loses its query, is
 * percent-decoded once, is screened for refused characters, and is then resolved and compared with
 * the root, first as a path and then with links followed.
 */
#include "StaticTree.h"

#include <algorithm>
#include <system_error>

namespace miraserver {

namespace fs = std::filesystem;

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Compares whole path components, so "/srv/tree2" is not inside "/srv/tree". The root itself does
// not count as inside.
bool isInside(const fs::path& candidate, const fs::path& root) {
    auto [rootEnd, candidateIt] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
    return rootEnd == root.end() && candidateIt != candidate.end();
}

} // namespace

StaticTree::StaticTree(const fs::path& root) {
    std::error_code error;
    // Stored absolute and canonical because resolve compares canonical paths with it component by
    // component.
    root_ = fs::weakly_canonical(fs::absolute(root, error), error);
}

std::optional<std::string> StaticTree::decodePath(std::string_view encoded) {
    std::string decoded;
    decoded.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            decoded += encoded[i];
            continue;
        }
        // Two digits must follow: "%2" at the end fails, while "%2F" just fits.
        if (i + 2 >= encoded.size()) {
            return std::nullopt;
        }
        const int high = hexValue(encoded[i + 1]);
        const int low = hexValue(encoded[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "%41" gives 4 * 16 + 1 = 65, the letter A.
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

std::optional<fs::path> StaticTree::resolve(std::string_view target) const {
    const std::string_view rawPath = target.substr(0, target.find_first_of("?#"));
    auto decoded = decodePath(rawPath);
    if (!decoded || decoded->empty() || decoded->front() != '/') {
        return std::nullopt;
    }
    // A second layer of escapes ("%252e") is never a name we serve; refusing it keeps proxies that
    // decode again from reaching past the root.
    if (decoded->find("..") != std::string::npos || decoded->find('\\') != std::string::npos ||
        decoded->find('\0') != std::string::npos || decoded->find('%') != std::string::npos) {
        return std::nullopt;
    }
    std::error_code error;
    // The leading '/' has to go, since joining an absolute path would replace the root. A weakly
    // canonical path may name a missing file; the canonical call below fails for one.
    const fs::path candidate = fs::weakly_canonical(root_ / fs::path(*decoded).relative_path(), error);
    if (error || !isInside(candidate, root_)) {
        return std::nullopt;
    }
    // Symbolic links inside the tree must not lead out of it either.
    const fs::path real = fs::canonical(candidate, error);
    if (error || !isInside(real, root_) || !fs::is_regular_file(real, error)) {
        return std::nullopt;
    }
    return real;
}

// Extensions are compared with case, so ".PNG" falls through to the generic type.
std::string StaticTree::contentTypeFor(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".json") return "application/json";
    if (extension == ".png") return "image/png";
    if (extension == ".wav") return "audio/wav";
    if (extension == ".html") return "text/html; charset=utf-8";
    if (extension.empty()) return "application/zip";
    return "application/octet-stream";
}

} // namespace miraserver
