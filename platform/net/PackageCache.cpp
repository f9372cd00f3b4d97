/*
 * Maps package names to zip files in one folder and keeps no index in memory, so lookups and
 * evictions work from the directory as it stands. A download goes through store, which writes the
 * file and then calls trim; a later open reads it back and refreshes its modification time. That
 * time is the sole record of use, and trim orders files by it. Public methods that take a name
 * check it, directly or through contains, before building a path from it.
 */
#include "platform/net/PackageCache.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/net/AssetPackage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr const char* kTag = "PACKAGES";
constexpr const char* kExtension = ".zip";
constexpr std::size_t kMaxNameLength = 128;

} // namespace

PackageCache::PackageCache(std::string folder, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

bool PackageCache::isValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
    // Characters are compared by range, so the answer does not change with the locale, and neither
    // a slash nor a backslash can pass.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

// Callers check the name first, because a name with separators could lead out of the folder. The
// extension is appended, not substituted: "ui.v2" becomes "ui.v2.zip".
std::string PackageCache::pathOf(const std::string& name) const {
    return (fs::path(folder_) / (name + kExtension)).string();
}

bool PackageCache::contains(const std::string& name) const {
    std::error_code ec;
    return isValidName(name) && fs::is_regular_file(pathOf(name), ec);
}

std::unique_ptr<AssetPackage> PackageCache::open(const std::string& name) const {
    if (!contains(name)) return nullptr;
    const std::string path = pathOf(name);
    auto bytes = Resources::readFile(path);
    // A failed read and a failed parse both leave package null, and either one removes the file
    // below.
    std::unique_ptr<AssetPackage> package = bytes ? AssetPackage::open(std::move(*bytes), name) : nullptr;
    std::error_code ec;
    if (!package) {
        Log::warning(kTag, "the kept copy of " + name + " is not a sound package; removed it");
        fs::remove(path, ec);
        return nullptr;
    }
    // Marks the package as just used; without this, trim would evict by download time alone.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return package;
}

bool PackageCache::store(const std::string& name, std::string_view bytes) const {
    if (!isValidName(name)) {
        Log::warning(kTag, "a package name that is not a plain file name is not kept");
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string path = pathOf(name);
    // Written beside its place and renamed into it: a kill leaves the old file or the new one, never half.
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            fs::remove(partial, ec);
            Log::warning(kTag,
                         "cannot keep " + name + " in " + folder_ + "; it is downloaded again next time");
            return false;
        }
    }
    // The block above has closed the stream, so it no longer holds the file being renamed.
    fs::rename(partial, path, ec);
    if (ec) {
        fs::remove(partial, ec);
        Log::warning(kTag, "cannot keep " + name + " in " + folder_ + " (" + ec.message() + ")");
        return false;
    }
    trim(name);
    return true;
}

void PackageCache::remove(const std::string& name) const {
    std::error_code ec;
    if (isValidName(name)) fs::remove(pathOf(name), ec);
}

std::uintmax_t PackageCache::totalBytes() const {
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == kExtension) total += entry.file_size(ec);
    return total;
}

// The kept package counts towards the total but is no candidate, so one larger than the bound
// still stays. With a bound of 256 and files of 100 (oldest), 120 and a new 90, the total of 310
// drops to 210 after one removal.
void PackageCache::trim(const std::string& keep) const {
    struct Kept {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t bytes;
    };
    std::vector<Kept> kept;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != kExtension) continue;
        const std::uintmax_t bytes = entry.file_size(ec);
        total += bytes;
        if (entry.path().stem() != keep) kept.push_back({entry.path(), entry.last_write_time(ec), bytes});
    }
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const Kept& old : kept) {
        if (total <= maxBytes_) break;
        if (fs::remove(old.path, ec)) total -= old.bytes;
    }
}

} // namespace engine
