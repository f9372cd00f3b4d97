/*
 * Collects named byte strings and serialises them as one uncompressed zip archive. Each entry gets
 * its checksum when added; finishing walks the entries once, sending headers, names and data to
 * the output and matching directory records to a second string. The directory and an end record
 * then close the archive. Finishing changes no state, so it can be repeated after further
 * additions.
 */
#include "ZipWriter.h"

#include <zlib.h>

namespace artgen {

namespace {
void put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}
// Low half first, since zip fields are little-endian: 0x04034b50 comes out as the bytes 50 4b 03
// 04.
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}
// 1980-01-01 00:00:00 in DOS form.
constexpr uint32_t dosTime = 0;
// Month and day count from 1, so the earliest date is 33, not 0.
constexpr uint32_t dosDate = (0 << 9) | (1 << 5) | 1;
} // namespace

void ZipWriter::add(const std::string& name, const std::string& data) {
    Entry e{name, data, 0};
    e.crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    entries.push_back(std::move(e));
}

std::string ZipWriter::finish() const {
    std::string out;
    std::string central;
    for (const Entry& e : entries) {
        // Taken before the header is appended, because the directory must point at its first byte.
        // A first entry with a 5-byte name and 3 data bytes fills 30 + 5 + 3 bytes, so the second
        // offset is 38.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, 10);
        put16(out, 0);
        put16(out, 0);
        put16(out, dosTime);
        put16(out, dosDate);
        put32(out, e.crc);
        put32(out, static_cast<uint32_t>(e.data.size()));
        put32(out, static_cast<uint32_t>(e.data.size()));
        put16(out, static_cast<uint32_t>(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.data;

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 10);
        put16(central, 0);
        put16(central, 0);
        put16(central, dosTime);
        put16(central, dosDate);
        put32(central, e.crc);
        put32(central, static_cast<uint32_t>(e.data.size()));
        put32(central, static_cast<uint32_t>(e.data.size()));
        put16(central, static_cast<uint32_t>(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += e.name;
    }
    // Must be read before the directory is appended; with no entries it is 0.
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

} // namespace artgen
