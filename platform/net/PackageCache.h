#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AssetPackage;

// Asset packages kept on disk by name, so what was downloaded once opens without the network: one file
// per package in a folder, each written whole (a new file renamed over the old one), the whole bounded in
// size with the least recently used packages going first. Names come from servers: only plain file names
// are taken. All its state is on disk, so any number of these may look at one folder. Main thread only.
class PackageCache {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = std::uintmax_t{256} << 20;

    explicit PackageCache(std::string folder, std::uintmax_t maxBytes = kDefaultMaxBytes);

    // Letters, digits, '.', '_' and '-', at most 128, not starting with '.': a name and never a path.
    static bool isValidName(std::string_view name);

    bool contains(const std::string& name) const;
    // The package, or null when absent. A file that is not a sound package is removed (one log line).
    // Opening counts as a use.
    std::unique_ptr<AssetPackage> open(const std::string& name) const;
    // Keeps bytes under name, then removes the least recently used others while the folder holds more
    // than the bound. False (one log line) for a name that is not a plain file name or a file that
    // cannot be written.
    bool store(const std::string& name, std::string_view bytes) const;
    void remove(const std::string& name) const;
    // Bytes of every package kept.
    std::uintmax_t totalBytes() const;
    const std::string& folder() const { return folder_; }

private:
    std::string pathOf(const std::string& name) const;
    void trim(const std::string& keep) const;

    std::string folder_;
    std::uintmax_t maxBytes_;
};

} // namespace engine
