#include "platform/render/Blitter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace engine;

namespace {

// The blitter draws what SDL's software renderer draws for the same copy; its arithmetic matches SDL's
// on x86-64, elsewhere SDL's own blitters round differently by up to this much.
constexpr int maxChannelDifference = 2;

constexpr int targetWidth = 64, targetHeight = 48;
constexpr int pictureWidth = 37, pictureHeight = 23;

std::uint32_t* pixelRow(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                            std::ptrdiff_t(y) * s->pitch);
}

// Columns of clear, opaque and half-clear blocks (wider than a coverage block, not a multiple of four),
// then a ramp of every alpha; colours vary with the position.
SDL_Surface* makePicture(bool opaque) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, pictureWidth, pictureHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) {
            std::uint32_t alpha = x < 5 ? 0 : x < 22 ? 255 : std::uint32_t((x * 29 + y * 53) % 256);
            if (y % 7 == 3 && x >= 5) alpha = 0;
            if (opaque) alpha = 255;
            pixelRow(s, y)[x] = (alpha << 24) | (std::uint32_t(x * 7 + y) % 256 << 16) |
                                (std::uint32_t(255 - x * 5) % 256 << 8) | std::uint32_t(y * 11 % 256);
        }
    return s;
}

SDL_Surface* makeTarget() {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, targetWidth, targetHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < targetHeight; ++y)
        for (int x = 0; x < targetWidth; ++x)
            pixelRow(s, y)[x] = (std::uint32_t(x * 3 + y * 5) % 256 << 24) |
                                (std::uint32_t(x * 4) % 256 << 16) | (std::uint32_t(y * 5) % 256 << 8) |
                                std::uint32_t(x + y) % 256;
    return s;
}

struct Case {
    const char* name;
    SDL_Rect source; // zero size: the whole picture
    SDL_Rect destination;
    SDL_Color color{255, 255, 255, 255};
    bool blend = true;
    std::optional<SDL_Rect> clip;
    bool opaquePicture = false;
    bool coverage = true; // hand the blitter the picture's coverage map
    bool fill = false;    // a rect in the colour, no picture
};

// SDL's software renderer drawing the case into target.
void drawWithSdl(const Case& c, SDL_Surface* picture, SDL_Surface* target) {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    if (c.clip) SDL_RenderSetClipRect(renderer, &*c.clip);
    const SDL_BlendMode mode = c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (c.fill) {
        SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRect(renderer, &c.destination);
    } else {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(texture, c.color.a);
        SDL_RenderCopy(renderer, texture, c.source.w > 0 ? &c.source : nullptr, &c.destination);
    }
    SDL_RenderFlush(renderer);
    SDL_DestroyRenderer(renderer);
}

// Every channel of every pixel within the bound; the largest difference in worst.
::testing::AssertionResult sameFrame(SDL_Surface* actual, SDL_Surface* expected, int& worst) {
    worst = 0;
    for (int y = 0; y < actual->h; ++y)
        for (int x = 0; x < actual->w; ++x) {
            const std::uint32_t a = pixelRow(actual, y)[x], e = pixelRow(expected, y)[x];
            for (int shift = 0; shift < 32; shift += 8) {
                const int off = std::abs(int((a >> shift) & 0xFF) - int((e >> shift) & 0xFF));
                worst = std::max(worst, off);
                if (off > maxChannelDifference)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is " << std::hex << a << ", SDL draws " << e;
            }
        }
    return ::testing::AssertionSuccess();
}

TEST(BlitterTest, DrawsWhatSdlsSoftwareRendererDraws) {
    const SDL_Color tint{200, 120, 40, 255}, fade{255, 255, 255, 140}, both{90, 250, 180, 200};
    const SDL_Rect whole{0, 0, 0, 0};
    const Case cases[] = {
        {"blend", whole, {9, 7, pictureWidth, pictureHeight}},
        {"blend without a coverage map",
         whole,
         {9, 7, pictureWidth, pictureHeight},
         {255, 255, 255, 255},
         true,
         {},
         false,
         false},
        {"opaque copy", whole, {3, 4, pictureWidth, pictureHeight}, {255, 255, 255, 255}, false, {}, true},
        {"colour modulated", whole, {9, 7, pictureWidth, pictureHeight}, tint},
        {"alpha modulated", whole, {9, 7, pictureWidth, pictureHeight}, fade},
        {"colour and alpha modulated", whole, {9, 7, pictureWidth, pictureHeight}, both},
        {"opaque picture, alpha modulated", whole, {9, 7, pictureWidth, pictureHeight}, fade, true, {}, true},
        {"modulated copy", whole, {9, 7, pictureWidth, pictureHeight}, tint, false, {}, true},
        {"source part", {6, 2, 25, 17}, {20, 20, 25, 17}},
        {"source partly off the picture", {20, 10, 30, 30}, {4, 4, 30, 30}},
        {"partly off the target", whole, {-11, 35, pictureWidth, pictureHeight}},
        {"clipped", whole, {9, 7, pictureWidth, pictureHeight}, both, true, SDL_Rect{14, 9, 19, 13}},
        {"scaled up", whole, {2, 1, 58, 45}},
        {"scaled down, modulated", whole, {10, 10, 23, 13}, both},
        {"scaled copy", whole, {2, 3, 55, 31}, {255, 255, 255, 255}, false, {}, true},
        {"scaled modulated copy", whole, {2, 3, 20, 31}, tint, false, {}, true},
        {"scaled, partly off the target", whole, {-13, -5, 61, 40}},
        {"scaled, partly off the target, modulated", whole, {30, 20, 50, 41}, both},
        {"scaled, off the target and clipped",
         whole,
         {-13, -5, 61, 40},
         {255, 255, 255, 255},
         true,
         SDL_Rect{5, 6, 30, 20}},
        {"scaled within the clip", whole, {10, 10, 23, 13}, fade, true, SDL_Rect{8, 8, 40, 30}},
        {"blended fill", whole, {5, 6, 41, 29}, both, true, {}, false, true, true},
        {"opaque fill, clipped",
         whole,
         {5, 6, 41, 29},
         tint,
         false,
         SDL_Rect{0, 10, 30, 50},
         false,
         true,
         true},
        {"clear fill", whole, {5, 6, 41, 29}, {10, 20, 30, 0}, true, {}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* picture = makePicture(c.opaquePicture);
        SDL_Surface* expected = makeTarget();
        SDL_Surface* actual = makeTarget();
        drawWithSdl(c, picture, expected);

        const auto* pixels = static_cast<const std::uint32_t*>(picture->pixels);
        const std::vector<std::uint8_t> coverage =
            Blitter::coverageOf(pixels, picture->pitch / 4, pictureWidth, pictureHeight);
        Blitter::Picture p{pixels,        picture->pitch / 4, pictureWidth,
                           pictureHeight, c.opaquePicture,    c.coverage ? coverage.data() : nullptr};
        Blitter blitter;
        ASSERT_TRUE(blitter.setTarget(actual));
        if (c.clip) blitter.setClip(&*c.clip);
        if (c.fill) {
            blitter.fill(c.destination, c.color, c.blend);
        } else {
            const SDL_Rect source = c.source.w > 0 ? c.source : SDL_Rect{0, 0, pictureWidth, pictureHeight};
            EXPECT_TRUE(blitter.copy(p, source, c.destination, c.color, c.blend));
        }
        int worst = 0;
        EXPECT_TRUE(sameFrame(actual, expected, worst));
        RecordProperty(c.name, worst);
        SDL_FreeSurface(picture);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(actual);
    }
}

TEST(BlitterTest, LongRunsOfClearOpaqueAndMixedBlocksBlendAsSdlBlends) {
    // Runs of every kind longer than the blitter scans at once, ending at odd places.
    constexpr int wide = 700, high = 6;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, wide, high, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < wide; ++x) {
            const int run = (x + y * 37) / 131 % 3;
            const std::uint32_t alpha = run == 0 ? 0 : run == 1 ? 255 : std::uint32_t(x * 13 % 256);
            pixelRow(picture, y)[x] = (alpha << 24) | std::uint32_t(x * 7 % 256 << 8) | std::uint32_t(y * 40);
        }
    auto target = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 720, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0x80406020u);
        return s;
    };
    SDL_Surface* expected = target();
    SDL_Surface* actual = target();
    const Case c{"wide", {9, 0, 680, 6}, {17, 1, 680, 6}};
    drawWithSdl(c, picture, expected);
    const auto* pixels = static_cast<const std::uint32_t*>(picture->pixels);
    const std::vector<std::uint8_t> coverage = Blitter::coverageOf(pixels, picture->pitch / 4, wide, high);
    Blitter blitter;
    ASSERT_TRUE(blitter.setTarget(actual));
    EXPECT_TRUE(blitter.copy({pixels, picture->pitch / 4, wide, high, false, coverage.data()}, c.source,
                             c.destination, c.color, true));
    int worst = 0;
    EXPECT_TRUE(sameFrame(actual, expected, worst));
    SDL_FreeSurface(picture);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(actual);
}

TEST(BlitterTest, LeavesToSdlWhatItCannotDrawAlike) {
    SDL_Surface* picture = makePicture(false);
    SDL_Surface* target = makeTarget();
    SDL_Surface* untouched = makeTarget();
    const auto* pixels = static_cast<const std::uint32_t*>(picture->pixels);
    Blitter::Picture p{pixels, picture->pitch / 4, pictureWidth, pictureHeight, false, nullptr};
    Blitter blitter;
    ASSERT_TRUE(blitter.setTarget(target));
    // SDL picks the texels of a scaled copy's part inside a clip rect anew: not ours to draw.
    const SDL_Rect clip{14, 9, 19, 13};
    blitter.setClip(&clip);
    EXPECT_FALSE(
        blitter.copy(p, {0, 0, pictureWidth, pictureHeight}, {9, 7, 40, 30}, {255, 255, 255, 255}, true));
    int worst = 0;
    EXPECT_TRUE(sameFrame(target, untouched, worst));
    EXPECT_EQ(worst, 0);

    // Only 32-bit targets in the pictures' channel order.
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_FALSE(blitter.setTarget(other));
    EXPECT_FALSE(blitter.isOn());
    SDL_FreeSurface(other);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(target);
    SDL_FreeSurface(untouched);
}

TEST(BlitterTest, CoverageMapSaysWhichBlocksAreClearOpaqueOrMixed) {
    SDL_Surface* picture = makePicture(false);
    const auto* pixels = static_cast<const std::uint32_t*>(picture->pixels);
    const std::vector<std::uint8_t> map =
        Blitter::coverageOf(pixels, picture->pitch / 4, pictureWidth, pictureHeight);
    const int stride = Blitter::coverageStride(pictureWidth);
    ASSERT_EQ(stride, 3);
    ASSERT_EQ(map.size(), std::size_t(stride * pictureHeight));
    // Row 0: x 0-15 holds clear and opaque pixels, 16-31 opaque and ramp, 32-36 (a short block) ramp.
    EXPECT_EQ(map[0], Blitter::Mixed);
    // Row 3 is clear from x 5 on, and clear before.
    EXPECT_EQ(map[std::size_t(3 * stride) + 0], Blitter::Transparent);
    EXPECT_EQ(map[std::size_t(3 * stride) + 2], Blitter::Transparent);
    SDL_Surface* opaque = makePicture(true);
    const std::vector<std::uint8_t> full = Blitter::coverageOf(
        static_cast<const std::uint32_t*>(opaque->pixels), opaque->pitch / 4, pictureWidth, pictureHeight);
    EXPECT_TRUE(std::all_of(full.begin(), full.end(), [](std::uint8_t b) { return b == Blitter::Opaque; }));
    SDL_FreeSurface(picture);
    SDL_FreeSurface(opaque);
}

} // namespace
