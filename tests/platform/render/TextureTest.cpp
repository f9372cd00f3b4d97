/*
 * Follows a texture from encoded bytes or a surface, through size checks and decoding, to drawing,
 * shrinking and saving. Hand-built PNG and JPEG headers reach the size check without real image
 * data, while makeTexture supplies pictures with known pixels. Failed loads are expected to return
 * a non-null empty texture and log a line, which LogCapture collects for as long as it lives. The
 * device tests vary which goes first, the texture or the device that drew it.
 */
#include "platform/render/Texture.h"

#include "RenderFixtures.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using namespace rendertest;

namespace {

// Signature and IHDR of a PNG of this size; the rest of the file is left out, it must never be read.
std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height) {
    // The eight signature bytes are followed by the chunk length, 13, and the chunk name; the size
    // comes next.
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores numbers with the high byte first: 4097 becomes 0, 0, 16, 1.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(std::uint8_t(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0}); // depth, colour type, methods, CRC
    return b;
}

// Start of a JPEG: SOI, an APP0 segment to skip, then a baseline start-of-frame with the size.
std::vector<std::uint8_t> jpegHeader(std::uint16_t width, std::uint16_t height) {
    // The APP0 length 0x0010 counts its own two bytes, so the segment ends exactly where this
    // 20-byte array does and the next marker follows at once.
    std::vector<std::uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F',
                                   0,    1,    1,    0,    0,    1,    0,   1,   0,   0};
    // Height comes before width in a JPEG frame header, the reverse of PNG. The component entries
    // that the length 0x11 promises are left out, so a reader must stop after the size.
    for (std::uint8_t v : {std::uint8_t(0xFF), std::uint8_t(0xC0), std::uint8_t(0x00), std::uint8_t(0x11),
                           std::uint8_t(0x08), std::uint8_t(height >> 8), std::uint8_t(height),
                           std::uint8_t(width >> 8), std::uint8_t(width), std::uint8_t(3)})
        b.push_back(v);
    return b;
}

// Collects log lines above Info for one scope. The sink holds a pointer to this object, so it must
// not be copied or moved while registered.
struct LogCapture {
    LogCapture() {
        id = Log::addSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) lines.emplace_back(line);
        });
    }
    ~LogCapture() { Log::removeSink(id); }
    int id;
    std::vector<std::string> lines;
};

TEST(TextureTest, ReadsTheSizeFromPngAndJpegHeaders) {
    int w = 0, h = 0;
    // Reading a size applies no limit: 4097 and 5000 are reported here, though loadBytes refuses a
    // side of 4097 in the next test. Unequal sides would expose swapped width and height.
    ASSERT_TRUE(Texture::readImageSize(pngHeader(640, 4097), w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 4097);
    ASSERT_TRUE(Texture::readImageSize(jpegHeader(5000, 12), w, h));
    EXPECT_EQ(w, 5000);
    EXPECT_EQ(h, 12);
    std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    EXPECT_FALSE(Texture::readImageSize(text, w, h));
}

TEST(TextureTest, RefusesOversizedAndUnknownPicturesBeforeDecoding) {
    // Each side is tried on its own just past the limit. The huge case has a width times height
    // far beyond 32 bits, so a check on a wrapped product could let it through; the empty case has
    // a zero side.
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"wide png", pngHeader(4097, 1)},
        {"tall png", pngHeader(1, 4097)},
        {"huge png", pngHeader(0x7fffffff, 0x7fffffff)},
        {"wide jpeg", jpegHeader(4097, 16)},
        {"empty png", pngHeader(0, 10)},
        {"garbage",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A new capture for each case, so the count of one line cannot include an earlier refusal.
        LogCapture log;
        auto texture = Texture::loadBytes(bytes, name);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isEmpty());
        EXPECT_EQ(texture->width(), 0);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("TEXTURE: ", 0), 0u) << log.lines[0];
        // The name passed to loadBytes must appear in the message, so that a log reader can tell
        // which picture failed.
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
    }
}

TEST(TextureTest, LoadsAPngAtTheLimitAndKeepsItsPixels) {
    // The longest permitted side with only 2 rows tests the limit itself without a large square
    // picture.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, Texture::maxSidePixels, 2, 32, SDL_PIXELFORMAT_RGBA32);
    // Three different channel values reveal a swapped channel order after the round trip through
    // PNG.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    std::string path = (tempDir() / "limit.png").string();
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);

    auto texture = Texture::loadFile(path);
    ASSERT_FALSE(texture->isEmpty());
    EXPECT_EQ(texture->width(), Texture::maxSidePixels);
    EXPECT_EQ(texture->height(), 2);
    const SDL_Surface* pixels = texture->pixels();
    Uint8 r, g, b, a;
    // Indexing by Uint32 assumes 4 bytes per pixel; element 7 is the eighth pixel of the first
    // row.
    SDL_GetRGBA(static_cast<const Uint32*>(pixels->pixels)[7], pixels->format, &r, &g, &b, &a);
    EXPECT_EQ(std::tuple(r, g, b, a), std::tuple(10, 20, 30, 255));
}

TEST(TextureTest, OpaqueOnlyWhenEveryPixelIsOpaque) {
    EXPECT_TRUE(makeTexture(2, 2, {red, green, blue, white})->isOpaque());
    // An alpha of 254 in one cell is enough to make the whole texture not opaque.
    EXPECT_FALSE(makeTexture(2, 2, {red, green, blue, SDL_Color{255, 255, 255, 254}})->isOpaque());
    EXPECT_FALSE(makeTexture(1, 1, {SDL_Color{0, 0, 0, 0}})->isOpaque());
    EXPECT_FALSE(Texture::empty()->isOpaque());
}

TEST(TextureTest, MissingFileAndCorruptDataGiveAnEmptyTextureAndOneLogLine) {
    LogCapture log;
    EXPECT_TRUE(Texture::loadFile("/nonexistent/none.png")->isEmpty());
    // The 16 x 16 size passes the limit, so the failure comes from decoding and not from the size
    // check.
    auto truncated = pngHeader(16, 16); // a valid header, no image data
    EXPECT_TRUE(Texture::loadBytes(truncated, "truncated.png")->isEmpty());
    // One line for the missing file and one for the truncated data; the null surface below comes
    // after this count.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(Texture::adoptSurface(nullptr)->isEmpty());
}

TEST(TextureTest, MadeBeforeAnyDeviceAndDrawnOnSuccessiveDevices) {
    auto texture = makeTexture(1, 1, {red});
    DrawList list;
    // A flash of 0.5 moves each channel halfway to white: red stays 255, while green and blue go
    // from 0 to about 128. The quad covers the whole 8 x 8 frame, so (4, 4) lies well inside it.
    list.addQuad(texture, DrawList::rectTransform({0, 0, 8, 8})).withHighlightFlash(0.5f);
    for (int round = 0; round < 3; ++round) {
        // Each device frees its uploads when it goes; the texture uploads again on the next one.
        auto device = RenderDevice::createOffscreen(8, 8);
        device->beginFrame(Color(0, 0, 0));
        device->execute(list);
        EXPECT_TRUE(near(device->readPixel(4, 4), {255, 128, 128, 255})) << round;
    }
    // The order is reversed here: the texture goes first, after the drawing but before the read,
    // and the finished frame must not change.
    auto device = RenderDevice::createOffscreen(8, 8);
    device->beginFrame(Color(0, 0, 0));
    device->execute(list);
    texture.reset();
    list.clear(); // the last owner goes while its device lives
    EXPECT_TRUE(near(device->readPixel(4, 4), {255, 128, 128, 255}));
}

} // namespace

namespace {

// Needs coordinates inside a non-empty texture with 4 bytes per pixel; nothing is checked. Rows
// are stepped by pitch because they may be padded.
SDL_Color pixelAt(const Texture& t, int x, int y) {
    const SDL_Surface* s = t.pixels();
    Uint32 value =
        *reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4);
    SDL_Color c;
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

TEST(TextureTest, DownscaledCopiesAverageEachBlockAndSaveAsPng) {
    // 2 x 1 cells of 8 pixels: black and white; 4 pixels wide at most gives 2 x 1 pixels of each colour.
    auto picture = makeTexture(2, 1, {black, white}, 8);
    // The 16 x 8 picture shrinks by 4 in both directions, so each result pixel averages a block of
    // one colour.
    auto small = picture->downscaled(4);
    ASSERT_FALSE(small->isEmpty());
    EXPECT_EQ(small->width(), 4);
    EXPECT_EQ(small->height(), 2);
    EXPECT_TRUE(near(pixelAt(*small, 0, 0), black));
    EXPECT_TRUE(near(pixelAt(*small, 3, 1), white));
    // Blocks that straddle both colours average them.
    auto mixed = makeTexture(2, 1, {black, white}, 3)->downscaled(1);
    ASSERT_FALSE(mixed->isEmpty());
    EXPECT_EQ(mixed->width(), 1);
    // The 6 pixel wide picture becomes one pixel, half black and half white, about 127. The wide
    // tolerance leaves room for rounding and block edges, yet still rules out pure black or white.
    EXPECT_TRUE(near(pixelAt(*mixed, 0, 0), SDL_Color{127, 127, 127, 255}, 50));
    // Already small enough: an equal copy.
    auto same = picture->downscaled(64);
    EXPECT_EQ(same->width(), 16);
    // Even when nothing shrinks, the caller gets a separate texture object.
    EXPECT_NE(same.get(), picture.get());
    EXPECT_TRUE(Texture::empty()->downscaled(4)->isEmpty());

    // The process id keeps test runs that share the folder from overwriting each other's file.
    const std::string path = (tempDir() / ("thumb-" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(small->savePng(path));
    auto back = Texture::loadFile(path);
    EXPECT_EQ(back->width(), 4);
    EXPECT_TRUE(near(pixelAt(*back, 3, 0), white));
    std::remove(path.c_str());
    EXPECT_FALSE(Texture::empty()->savePng(path));
}

} // namespace
