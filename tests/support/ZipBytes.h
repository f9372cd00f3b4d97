#pragma once
// Zip archives made in memory for package tests: written by libzip, or laid out by hand so that the
// central directory can point anywhere (overlaps, lying sizes).
#include <gtest/gtest.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mira::test {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

inline std::string makeZip(const ZipEntries& entries, bool deflate = true) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_source_keep(buffer);
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0) << name << ": " << zip_strerror(archive);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    EXPECT_EQ(zip_close(archive), 0);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    std::string bytes(static_cast<std::size_t>(zip_source_tell(buffer)), '\0');
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

inline std::uint32_t crc32Of(const std::string& data) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}
inline void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}
inline void patch32(std::string& bytes, std::size_t at, std::uint32_t value) {
    std::string field;
    put32(field, value);
    bytes.replace(at, 4, field);
}

// A deflated first entry that declares declaredBytes while it inflates to all of its data: both size
// fields (local and central) are patched so that they agree.
inline std::string withLyingFirstEntry(std::string zipBytes, std::uint32_t declaredBytes) {
    patch32(zipBytes, 22, declaredBytes);
    patch32(zipBytes, zipBytes.find("PK\x01\x02") + 24, declaredBytes);
    return zipBytes;
}

// Stored (uncompressed) entries laid out by hand.
struct RawEntry {
    std::string name;
    std::string data;
    std::uint32_t offset; // where its local header starts
};

inline std::string localHeader(const std::string& name, const std::string& data) {
    std::string out;
    put32(out, 0x04034b50);
    put16(out, 20);   // version needed
    put16(out, 0);    // flags
    put16(out, 0);    // stored
    put16(out, 0);    // time
    put16(out, 0x21); // date
    put32(out, crc32Of(data));
    put32(out, static_cast<std::uint32_t>(data.size()));
    put32(out, static_cast<std::uint32_t>(data.size()));
    put16(out, static_cast<std::uint32_t>(name.size()));
    put16(out, 0);
    return out + name;
}

// body (local headers and data) followed by a central directory of entries and its end record.
inline std::string withDirectory(std::string body, const std::vector<RawEntry>& entries) {
    const auto directoryOffset = static_cast<std::uint32_t>(body.size());
    for (const auto& entry : entries) {
        put32(body, 0x02014b50);
        put16(body, 20);
        put16(body, 20);
        put16(body, 0);
        put16(body, 0);
        put16(body, 0);
        put16(body, 0x21);
        put32(body, crc32Of(entry.data));
        put32(body, static_cast<std::uint32_t>(entry.data.size()));
        put32(body, static_cast<std::uint32_t>(entry.data.size()));
        put16(body, static_cast<std::uint32_t>(entry.name.size()));
        put16(body, 0);
        put16(body, 0);
        put16(body, 0);
        put16(body, 0);
        put32(body, 0);
        put32(body, entry.offset);
        body += entry.name;
    }
    const auto directorySize = static_cast<std::uint32_t>(body.size()) - directoryOffset;
    put32(body, 0x06054b50);
    put16(body, 0);
    put16(body, 0);
    put16(body, static_cast<std::uint32_t>(entries.size()));
    put16(body, static_cast<std::uint32_t>(entries.size()));
    put32(body, directorySize);
    put32(body, directoryOffset);
    put16(body, 0);
    return body;
}

} // namespace mira::test
