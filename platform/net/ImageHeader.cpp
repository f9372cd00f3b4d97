/*
 * Finds the pixel size of a PNG or JPEG without decoding it. read() recognises the format by its
 * first bytes, then takes the size from the fixed PNG header or walks the JPEG segments to the
 * first frame header. isAcceptable() builds on it and adds the size limit and the log line.
 */
#include "platform/net/ImageHeader.h"

#include "platform/core/Log.h"

#include <cstdint>
#include <limits>
#include <string>

namespace engine {
namespace {

// The caller must have checked that at + width lies within bytes. The bytes 01 00 give 256; the
// unsigned cast keeps bytes from 0x80 up from being sign-extended.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool isFrameMarker(unsigned char marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

std::optional<ImageHeader> ImageHeader::read(std::string_view bytes) {
    constexpr std::string_view pngSignature("\x89PNG\r\n\x1a\n", 8);
    constexpr auto maxSide = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    if (bytes.starts_with(pngSignature)) {
        // The first chunk is IHDR: length, type, width, height.
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
        const std::uint32_t width = bigEndian(bytes, 16, 4);
        const std::uint32_t height = bigEndian(bytes, 20, 4);
        // Larger values would not fit the int fields.
        if (width == 0 || height == 0 || width > maxSide || height > maxSide) return std::nullopt;
        return ImageHeader(Format::Png, static_cast<int>(width), static_cast<int>(height));
    }
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
        std::size_t at = 2;
        while (at + 1 < bytes.size()) {
            if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
            const auto marker = static_cast<unsigned char>(bytes[at + 1]);
            if (marker == 0xFF) { // fill byte
                // Moves one byte, so that the last 0xFF of a run is paired with the real marker
                // code.
                ++at;
                continue;
            }
            at += 2;
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length follows
            if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // image data before any frame header
            if (at + 2 > bytes.size()) return std::nullopt;
            const std::uint32_t length = bigEndian(bytes, at, 2);
            // The length counts its own two bytes, so less than 2 is malformed.
            if (length < 2) return std::nullopt;
            if (isFrameMarker(marker)) {
                // Length, precision, height, width. A height of 0 is defined later in the data: refused.
                if (length < 7 || at + 7 > bytes.size()) return std::nullopt;
                const std::uint32_t height = bigEndian(bytes, at + 3, 2);
                const std::uint32_t width = bigEndian(bytes, at + 5, 2);
                if (width == 0 || height == 0) return std::nullopt;
                return ImageHeader(Format::Jpeg, static_cast<int>(width), static_cast<int>(height));
            }
            // at still points to the length field, so adding the length lands on the next marker:
            // from 4 with length 16 to 20.
            at += length;
        }
    }
    return std::nullopt;
}

bool ImageHeader::isAcceptable(std::string_view bytes, std::string_view source, int maxSidePixels) {
    auto header = read(bytes);
    if (!header) {
        Log::warning("IMAGE", std::string(source) + " is not a readable PNG or JPEG; refused");
        return false;
    }
    // The limit is inclusive: with 4096, a side of 4096 passes and 4097 is refused.
    if (header->width() > maxSidePixels || header->height() > maxSidePixels) {
        Log::warning("IMAGE", std::string(source) + " is " + std::to_string(header->width()) + " x " +
                                  std::to_string(header->height()) + " pixels, over " +
                                  std::to_string(maxSidePixels) + " on a side; refused");
        return false;
    }
    return true;
}

} // namespace engine
