/*
 * Reads zip entries from a byte string held in memory. open runs findLayoutFault over the raw
 * bytes, gives the package's own copy to libzip, then adds up the declared sizes and indexes the
 * names; a failure in any of these steps gives null and a log line. The read methods go through
 * openEntry, which turns a name into an open file, and readInto, which fills a buffer and closes
 * that file. libzip reads straight from bytes_, so the archive has to be discarded before the
 * bytes are released, the order unload keeps.
 */
#include "platform/net/AssetPackage.h"

#include "platform/core/Log.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace engine {
namespace {

constexpr const char* kTag = "PACKAGE";

// Signatures as Reader::read yields them: the file bytes 50 4b 03 04, read little-endian, give
// 0x04034b50.
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
// Fixed parts of the records; variable-length names, extra fields and comments come after them.
constexpr std::size_t kLocalHeaderBytes = 30;
constexpr std::size_t kCentralHeaderBytes = 46;
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kEnd64LocatorBytes = 20;
constexpr std::size_t kEnd64Bytes = 56;
constexpr std::size_t kMaxCommentBytes = 0xffff;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

// Little-endian reads that report a read past the end instead of making one.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // Subtracts instead of adding offset and length, since 64-bit values taken from the archive
    // could wrap the sum around and pass.
    bool has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    // Does no bounds check of its own: has must hold for the same range first. Starts at the
    // highest byte, so 50 4b becomes 0x4b50.
    std::uint64_t read(std::uint64_t offset, int width) const {
        std::uint64_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes_[offset + i]);
        return value;
    }
    std::size_t size() const { return bytes_.size(); }

private:
    std::string_view bytes_;
};

// Half-open byte range of one entry: local header, name, extra field and compressed data.
struct Span {
    std::uint64_t begin;
    std::uint64_t end;
};

// libzip trusts the central directory; this walks it once more to refuse archives whose entries share
// bytes (a classic way to make a small file inflate into many large entries). Empty when the layout is sound.
std::string findLayoutFault(std::string_view bytes) {
    Reader in(bytes);
    if (bytes.size() < kEndBytes) return "too short for a zip";
    // The end record is followed by a comment of up to 65535 bytes, so the search starts where it
    // would sit without one and steps back. A 100-byte archive is tried from offset 78 down to 0.
    std::uint64_t end = bytes.size() - kEndBytes;
    const std::uint64_t lowest = end > kMaxCommentBytes ? end - kMaxCommentBytes : 0;
    while (in.read(end, 4) != kEndSignature) {
        if (end == lowest) return "no end of central directory";
        --end;
    }
    std::uint64_t count = in.read(end + 10, 2);
    std::uint64_t directorySize = in.read(end + 12, 4);
    std::uint64_t directoryOffset = in.read(end + 16, 4);
    // A saturated field means the real value is in the zip64 end record. Its locator sits directly
    // before the ordinary end record and holds the record's offset at byte 8.
    if (count == 0xffff || directorySize == 0xffffffff || directoryOffset == 0xffffffff) {
        if (end < kEnd64LocatorBytes || in.read(end - kEnd64LocatorBytes, 4) != kEnd64LocatorSignature)
            return "zip64 end record missing";
        const std::uint64_t record = in.read(end - kEnd64LocatorBytes + 8, 8);
        if (!in.has(record, kEnd64Bytes) || in.read(record, 4) != kEnd64Signature)
            return "zip64 end record broken";
        count = in.read(record + 32, 8);
        directorySize = in.read(record + 40, 8);
        directoryOffset = in.read(record + 48, 8);
    }
    if (!in.has(directoryOffset, directorySize)) return "central directory outside the archive";
    // Bounds count before it sizes the reserve below; a 92-byte directory can hold at most two
    // entries. Dividing avoids the overflow that count * 46 could have.
    if (count > directorySize / kCentralHeaderBytes) return "central directory shorter than its entry count";

    std::vector<Span> spans;
    spans.reserve(count);
    std::uint64_t at = directoryOffset;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (!in.has(at, kCentralHeaderBytes) || in.read(at, 4) != kCentralSignature)
            return "central entry broken";
        std::uint64_t compressed = in.read(at + 20, 4);
        std::uint64_t uncompressed = in.read(at + 24, 4);
        const std::uint64_t nameLength = in.read(at + 28, 2);
        const std::uint64_t extraLength = in.read(at + 30, 2);
        const std::uint64_t commentLength = in.read(at + 32, 2);
        std::uint64_t local = in.read(at + 42, 4);
        const std::uint64_t next = at + kCentralHeaderBytes + nameLength + extraLength + commentLength;
        // Covers the name, extra field and comment as well, so the extra-field reads below stay
        // inside the archive.
        if (!in.has(at, next - at)) return "central entry broken";
        // Zip64 sizes and offset replace the saturated fields, in this order.
        for (std::uint64_t extra = at + kCentralHeaderBytes + nameLength;
             extra + 4 <= at + kCentralHeaderBytes + nameLength + extraLength;) {
            const std::uint64_t id = in.read(extra, 2);
            const std::uint64_t length = in.read(extra + 2, 2);
            std::uint64_t field = extra + 4;
            const std::uint64_t fieldsEnd = field + length;
            if (fieldsEnd > at + kCentralHeaderBytes + nameLength + extraLength)
                return "zip64 extra field broken";
            if (id == kZip64ExtraId) {
                for (std::uint64_t* value : {&uncompressed, &compressed, &local}) {
                    // Only saturated values are stored, so field advances for those alone: when
                    // just local is saturated, its offset is the first 8 bytes of the field.
                    if (*value != 0xffffffff) continue;
                    if (field + 8 > fieldsEnd) return "zip64 extra field broken";
                    *value = in.read(field, 8);
                    field += 8;
                }
            }
            extra = fieldsEnd;
        }
        if (!in.has(local, kLocalHeaderBytes) || in.read(local, 4) != kLocalSignature)
            return "local entry broken";
        // The local header carries its own name and extra lengths, which may differ from the
        // central ones, so the start of the data is computed from these.
        const std::uint64_t header = kLocalHeaderBytes + in.read(local + 26, 2) + in.read(local + 28, 2);
        if (!in.has(local, header) || !in.has(local + header, compressed))
            return "entry data outside the archive";
        spans.push_back({local, local + header + compressed});
        at = next;
    }
    // Once sorted by begin, comparing neighbours is enough, since any overlap shows up between
    // some adjacent pair. Spans 0-100 and 60-120 fail as 60 < 100; 0-100 and 100-150 only touch
    // and pass.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (std::size_t i = 0; i + 1 < spans.size(); ++i)
        if (spans[i + 1].begin < spans[i].end) return "entries overlap";
    // Without overlaps the last span also has the greatest end, so this one test covers them all.
    if (!spans.empty() && spans.back().end > directoryOffset)
        return "entry data runs into the central directory";
    return {};
}

// Inflates into data until it is full or the entry ends, then closes the file; the bytes filled.
// fault is set when the data cannot be inflated.
std::size_t readInto(zip_file_t* file, std::string& data, std::string& fault) {
    // One zip_fread may return less than asked, hence the loop; 0 is the end of the entry and a
    // negative result an error. The error text is copied into fault before zip_fclose frees the
    // file that owns it.
    std::size_t filled = 0;
    while (filled < data.size()) {
        const zip_int64_t got = zip_fread(file, data.data() + filled, data.size() - filled);
        if (got < 0) fault = zip_file_strerror(file);
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    zip_fclose(file);
    return filled;
}

zip_t* archiveOf(void* archive) {
    return static_cast<zip_t*>(archive);
}

} // namespace

AssetPackage::AssetPackage(std::string bytes, std::string name, Limits limits)
    : bytes_(std::move(bytes)), name_(std::move(name)), limits_(limits) {}

AssetPackage::~AssetPackage() {
    unload();
}

std::unique_ptr<AssetPackage> AssetPackage::open(std::string bytes, std::string name, Limits limits) {
    if (std::string fault = findLayoutFault(bytes); !fault.empty()) {
        Log::warning(kTag, "cannot open " + name + ": " + fault + "; rebuild the package");
        return nullptr;
    }
    // The bytes move into the package before libzip gets a pointer to them, as the pointer must
    // stay valid. From here on, a return of nullptr destroys the package, whose destructor
    // discards the archive if it was set.
    std::unique_ptr<AssetPackage> package(new AssetPackage(std::move(bytes), std::move(name), limits));
    zip_error_t error;
    zip_error_init(&error);
    // The source reads the package's own copy of the bytes, which lives as long as the archive.
    zip_source_t* source =
        zip_source_buffer_create(package->bytes_.data(), package->bytes_.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        Log::warning(kTag, "cannot open " + package->name_ + ": " + zip_error_strerror(&error) +
                               "; rebuild the package");
        zip_error_fini(&error);
        // A failed zip_open_from_source leaves the source with the caller; after a successful one
        // the archive owns it.
        if (source) zip_source_free(source);
        return nullptr;
    }
    zip_error_fini(&error);
    package->archive_ = archive;

    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* entry = zip_get_name(archive, index, 0);
        zip_stat_t stat;
        if (!entry || zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            Log::warning(kTag,
                         "cannot open " + package->name_ + ": entry " + std::to_string(i) + " unreadable");
            return nullptr;
        }
        // Adds declared sizes, so nothing is inflated here; readBytes later compares the real
        // length with the declared one.
        total += stat.size;
        if (total > package->limits_.maxTotalBytes) {
            Log::warning(kTag, "cannot open " + package->name_ + ": more than " +
                                   std::to_string(package->limits_.maxTotalBytes) + " bytes uncompressed");
            return nullptr;
        }
        // Stores the archive index that openEntry later passes to libzip. emplace refuses a name
        // already present, which would make lookup by name ambiguous.
        if (!package->indexByName_.emplace(entry, static_cast<std::size_t>(i)).second) {
            Log::warning(kTag, "cannot open " + package->name_ + ": entry name " + entry + " appears twice");
            return nullptr;
        }
        package->names_.emplace_back(entry);
    }
    return package;
}

std::unique_ptr<AssetPackage> AssetPackage::open(std::string bytes, std::string name) {
    return open(std::move(bytes), std::move(name), Limits{});
}

bool AssetPackage::contains(const std::string& entry) const {
    return indexByName_.count(entry) != 0;
}

std::vector<std::string> AssetPackage::entryNames() const {
    return names_;
}

// The caller owns the returned zip_file_t and must close it, normally through readInto.
// declaredBytes is written only on success.
void* AssetPackage::openEntry(const std::string& entry, std::uint64_t& declaredBytes) const {
    // Tested before the lookup because unload also empties the index, and the log would otherwise
    // blame a missing entry.
    if (!archive_) {
        Log::warning(kTag, name_ + " is unloaded; cannot read " + entry);
        return nullptr;
    }
    auto found = indexByName_.find(entry);
    if (found == indexByName_.end()) {
        Log::warning(kTag, name_ + " has no entry " + entry);
        return nullptr;
    }
    const auto index = static_cast<zip_uint64_t>(found->second);
    zip_stat_t stat;
    if (zip_stat_index(archiveOf(archive_), index, 0, &stat) != 0) {
        Log::warning(kTag, name_ + ": cannot read " + entry);
        return nullptr;
    }
    zip_file_t* file = zip_fopen_index(archiveOf(archive_), index, 0);
    if (!file) {
        Log::warning(kTag, name_ + ": cannot read " + entry + ": " + zip_strerror(archiveOf(archive_)));
        return nullptr;
    }
    declaredBytes = stat.size;
    return file;
}

std::optional<std::string> AssetPackage::readBytes(const std::string& entry) const {
    std::uint64_t declared = 0;
    auto* file = static_cast<zip_file_t*>(openEntry(entry, declared));
    if (!file) return std::nullopt;
    // Refused before the buffer is allocated; readInto is not reached on this path, so the file is
    // closed here.
    if (declared > limits_.maxEntryBytes) {
        zip_fclose(file);
        Log::warning(kTag, name_ + ": entry " + entry + " is " + std::to_string(declared) +
                               " bytes, over the limit of " + std::to_string(limits_.maxEntryBytes));
        return std::nullopt;
    }
    // One byte of room past the declared size tells a lying entry from an honest one without inflating it.
    std::string data(static_cast<std::size_t>(declared) + 1, '\0');
    std::string fault;
    const std::size_t filled = readInto(file, data, fault);
    // For a declared size of 10 the buffer has 11 bytes: 11 filled means too much data, 7 too
    // little, and exactly 10 passes. A fault from libzip takes precedence over both.
    if (fault.empty() && filled > declared) fault = "data inflates past its declared size";
    if (fault.empty() && filled < declared) fault = "data ends before its declared size";
    if (!fault.empty()) {
        Log::warning(kTag, name_ + ": cannot read " + entry + ": " + fault);
        return std::nullopt;
    }
    data.resize(filled);
    return data;
}

std::optional<std::string> AssetPackage::readText(const std::string& entry) const {
    auto text = readBytes(entry);
    // Removes one mark of three bytes; an entry that could not be read stays empty.
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

std::optional<std::string> AssetPackage::readHead(const std::string& entry, std::size_t maxBytes) const {
    std::uint64_t declared = 0;
    auto* file = static_cast<zip_file_t*>(openEntry(entry, declared));
    if (!file) return std::nullopt;
    // The buffer is the smaller of the two sizes, so maxEntryBytes is not consulted. Data shorter
    // than declared is returned as it is, and maxBytes of 0 gives an empty string, not nullopt.
    std::string data(static_cast<std::size_t>(std::min<std::uint64_t>(declared, maxBytes)), '\0');
    std::string fault;
    const std::size_t filled = readInto(file, data, fault);
    if (!fault.empty()) {
        Log::warning(kTag, name_ + ": cannot read " + entry + ": " + fault);
        return std::nullopt;
    }
    data.resize(filled);
    return data;
}

void AssetPackage::unload() {
    // Has to precede the release of bytes_, which the archive's source still points into.
    // zip_discard closes without writing changes; the null pointer then makes a second unload
    // harmless.
    if (archive_) zip_discard(archiveOf(archive_));
    archive_ = nullptr;
    names_.clear();
    indexByName_.clear();
    // Swapping with a temporary gives the buffer back at once, while clear() could keep its
    // capacity.
    std::string().swap(bytes_);
}

} // namespace engine
