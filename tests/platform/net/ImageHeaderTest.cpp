/*
 * Feeds ImageHeader small PNG and JPEG byte strings built in memory and checks which are read and
 * which are refused. The two header builders write their number fields through bigEndian and stop
 * before any picture data, so a successful read depends on the header bytes alone. One test
 * compares format and size over a table of good and damaged inputs. The other checks the size
 * limit applied on top of reading.
 */
#include "platform/net/ImageHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

using engine::ImageHeader;

namespace {

// Emits the low `width` bytes of value, highest first: bigEndian(300, 2) gives 01 2C. Higher bits
// are dropped.
std::string bigEndian(std::uint32_t value, int width) {
    std::string out;
    for (int i = width - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

// The explicit lengths 8 and 5 matter: without the 5, the string would end at its first zero byte.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + "IHDR" + bigEndian(width, 4) +
           bigEndian(height, 4) + std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0, 4);
}

// SOI, an APP0 segment, optional padding bytes, then a frame header of the given kind.
std::string jpegHeader(std::uint32_t width, std::uint32_t height, unsigned char frame = 0xC0) {
    // A segment's length counts its own two bytes: 2 + 14 = 16.
    std::string app0 =
        std::string("\xFF\xE0", 2) + bigEndian(16, 2) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    std::string table = std::string("\xFF\xC4", 2) + bigEndian(5, 2) + std::string("\0\0\0", 3);
    std::string sof = std::string("\xFF", 1) + static_cast<char>(frame) + bigEndian(17, 2) + "\x08" +
                      bigEndian(height, 2) + bigEndian(width, 2) + std::string(12, '\x01');
    // The lone 0xFF is a fill byte, which JPEG allows before a marker.
    return std::string("\xFF\xD8", 2) + app0 + table + "\xFF" + sof;
}

TEST(ImageHeaderTest, ReadsSizeFromHeaderBytes) {
    struct Case {
        const char* label;
        std::string bytes;
        std::optional<ImageHeader::Format> format;
        int width, height;
    };
    const std::string png = pngHeader(720, 1280);
    // The cuts are exact: 20 bytes of PNG end after the width, and 30 bytes of JPEG end just after
    // the frame's marker.
    const Case cases[] = {
        {"png", png, ImageHeader::Format::Png, 720, 1280},
        {"png with data after", png + std::string(100, '\x5a'), ImageHeader::Format::Png, 720, 1280},
        {"baseline jpeg", jpegHeader(300, 200), ImageHeader::Format::Jpeg, 300, 200},
        {"progressive jpeg", jpegHeader(4096, 1, 0xC2), ImageHeader::Format::Jpeg, 4096, 1},
        {"png cut in its header", png.substr(0, 20), std::nullopt, 0, 0},
        {"png of zero width", pngHeader(0, 10), std::nullopt, 0, 0},
        {"png with a huge side", pngHeader(0x80000000u, 1), std::nullopt, 0, 0},
        {"jpeg cut before its frame", jpegHeader(300, 200).substr(0, 30), std::nullopt, 0, 0},
        {"jpeg with height left for later", jpegHeader(300, 0), std::nullopt, 0, 0},
        {"jpeg whose scan comes first", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::nullopt, 0, 0},
        {"gif", std::string("GIF89a\x10\x00\x10\x00", 10), std::nullopt, 0, 0},
        {"empty", "", std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto header = ImageHeader::read(c.bytes);
        ASSERT_EQ(header.has_value(), c.format.has_value());
        // The assertion above makes both optionals agree, so *c.format is set below.
        if (!header) continue;
        EXPECT_EQ(header->format(), *c.format);
        EXPECT_EQ(header->width(), c.width);
        EXPECT_EQ(header->height(), c.height);
    }
}

TEST(ImageHeaderTest, AcceptsUpToFourThousandNinetySixOnASide) {
    EXPECT_TRUE(ImageHeader::isAcceptable(pngHeader(4096, 4096), "Images/map.png"));
    EXPECT_TRUE(ImageHeader::isAcceptable(jpegHeader(1, 4096), "thumb.jpg"));
    EXPECT_FALSE(ImageHeader::isAcceptable(pngHeader(4097, 10), "wide.png"));
    EXPECT_FALSE(ImageHeader::isAcceptable(jpegHeader(10, 4097), "tall.jpg"));
    EXPECT_FALSE(ImageHeader::isAcceptable("not a picture", "junk"));
    // The third argument replaces the default limit: 600 passes 4096 but not 512.
    EXPECT_FALSE(ImageHeader::isAcceptable(pngHeader(600, 600), "icon.png", 512));
}

} // namespace
