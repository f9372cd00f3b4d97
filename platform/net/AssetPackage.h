#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A zip archive held in memory (a downloaded level package). Entries are read by their exact stored name:
// names are keys, never paths, and nothing is ever written to disk. Main thread only.
class AssetPackage {
public:
    struct Limits {
        std::size_t maxEntryBytes = std::size_t{32} << 20;  // uncompressed, per entry
        std::size_t maxTotalBytes = std::size_t{256} << 20; // uncompressed, all entries together
    };

    // Null, with one log line, when the bytes are not a sound zip within the limits
    // (corrupt, inconsistent, overlapping entries, duplicate names, too large in total).
    static std::unique_ptr<AssetPackage> open(std::string bytes, std::string name, Limits limits);
    static std::unique_ptr<AssetPackage> open(std::string bytes, std::string name);
    ~AssetPackage();
    AssetPackage(const AssetPackage&) = delete;
    AssetPackage& operator=(const AssetPackage&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return archive_ != nullptr; }
    bool contains(const std::string& entry) const;
    // The archive as it arrived (to keep it on disk); empty once unloaded.
    const std::string& bytes() const { return bytes_; }
    // Stored names in archive order.
    std::vector<std::string> entryNames() const;

    // A copy of the entry's bytes; empty, with a log line, when missing, over the limit, corrupt or unloaded.
    std::optional<std::string> readBytes(const std::string& entry) const;
    // As readBytes, without a leading UTF-8 byte-order mark.
    std::optional<std::string> readText(const std::string& entry) const;
    // The first maxBytes bytes of the entry (all of it when shorter), for reading a header without
    // inflating the rest; empty, with a log line, when missing, corrupt or unloaded.
    std::optional<std::string> readHead(const std::string& entry, std::size_t maxBytes) const;

    // Frees the archive. Everything read before stays valid: reads hand out copies.
    void unload();

private:
    AssetPackage(std::string bytes, std::string name, Limits limits);
    // The entry opened for reading with its declared size; null (logged) when it cannot be.
    void* openEntry(const std::string& entry, std::uint64_t& declaredBytes) const;

    std::string bytes_;
    std::string name_;
    Limits limits_;
    void* archive_ = nullptr;
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::size_t> indexByName_;
};

} // namespace engine
