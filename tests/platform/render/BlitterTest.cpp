/*
 * Draws the same thing twice, once with SDL's software renderer and once with Blitter, into
 * surfaces that start out identical, and compares the results channel by channel. Pictures and
 * backgrounds are computed from pixel positions, so a shifted or wrongly blended pixel shows up as
 * a difference. Where Blitter is expected to decline a drawing, the tests check both the refusal
 * and that the target kept its pixels. The row kernels are also compared directly with each other,
 * and the coverage map that lets a copy tell clear, opaque and mixed blocks apart has its own
 * test.
 */
#include "platform/render/Blitter.h"
#include "platform/render/BlitterKernels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
// 37 pixels make two coverage blocks of 16 and a short one of 5, and leave one pixel over after
// groups of four.
constexpr int pictureWidth = 37, pictureHeight = 23;

// The pitch counts bytes and may include padding, so the offset is added to a byte pointer before
// the cast. The surface has to be 32 bits per pixel.
std::uint32_t* pixelRow(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                            std::ptrdiff_t(y) * s->pitch);
}

// Columns of clear, opaque and half-clear blocks (wider than a coverage block, not a multiple of four),
// then a ramp of every alpha; colours vary with the position.
SDL_Surface* makePicture(bool opaque) {
    // The caller owns the surface and frees it.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, pictureWidth, pictureHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) {
            // Columns 0-4 are clear, 5-21 opaque, and 22-36 take varied alphas: at x 22, y 0 it is
            // 638 % 256 = 126.
            std::uint32_t alpha = x < 5 ? 0 : x < 22 ? 255 : std::uint32_t((x * 29 + y * 53) % 256);
            // Rows 3, 10 and 17 become clear over their whole width, since columns 0-4 are clear
            // already.
            if (y % 7 == 3 && x >= 5) alpha = 0;
            // This comes last so that it overrides the clear columns and rows too. The colours
            // stay the same in both kinds of picture.
            if (opaque) alpha = 255;
            pixelRow(s, y)[x] = (alpha << 24) | (std::uint32_t(x * 7 + y) % 256 << 16) |
                                (std::uint32_t(255 - x * 5) % 256 << 8) | std::uint32_t(y * 11 % 256);
        }
    return s;
}

// All four channels vary with the position, alpha included, so errors in the target's own alpha
// are seen as well. Every call gives the same pixels, which the comparisons rely on for their
// starting point. The caller frees the surface.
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

// One drawing to be made by both renderers. The defaults mean an unmodulated, unclipped blend with
// a coverage map, so a case spells out only what differs. The cases are initialised by position: a
// field inserted in the middle would shift the values after it.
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
    // ASSERT_NE returns from the function it stands in, which is why this helper returns void. It
    // does not end the calling test.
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
        // White with alpha 255 leaves the texture unchanged, so the modulation can be set for
        // every case.
        SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(texture, c.color.a);
        // SDL takes a null source as the whole texture.
        SDL_RenderCopy(renderer, texture, c.source.w > 0 ? &c.source : nullptr, &c.destination);
    }
    // SDL may queue drawing commands, so they are flushed before the target's pixels are read.
    SDL_RenderFlush(renderer);
    // This frees the renderer's textures as well; the target surface stays with the caller.
    SDL_DestroyRenderer(renderer);
}

// Every channel of every pixel within the bound; the largest difference in worst.
::testing::AssertionResult sameFrame(SDL_Surface* actual, SDL_Surface* expected, int& worst) {
    // The scan stops at the first channel beyond the bound, so on failure worst covers only the
    // pixels looked at so far. Both surfaces need the same size, as the loops follow the actual
    // one.
    worst = 0;
    for (int y = 0; y < actual->h; ++y)
        for (int x = 0; x < actual->w; ++x) {
            const std::uint32_t a = pixelRow(actual, y)[x], e = pixelRow(expected, y)[x];
            for (int shift = 0; shift < 32; shift += 8) {
                // The channels become int before the subtraction; unsigned, 3 - 5 would wrap to a
                // huge number.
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
    // One colour changes only the colour channels, one only the alpha, and one both, so each kind
    // of modulation is tried alone and together.
    const SDL_Color tint{200, 120, 40, 255}, fade{255, 255, 255, 140}, both{90, 250, 180, 200};
    const SDL_Rect whole{0, 0, 0, 0};
    // The edge cases leave part of the rectangle to draw. At x -11, y 35 the picture covers 26
    // columns and 13 rows of the target; the source at 20, 10 has 17 x 13 pixels inside the
    // picture. The scaled case that is clipped and hangs over the target's left and top edges is
    // expected to be drawn, unlike the clipped one wholly on the target in
    // LeavesToSdlWhatItCannotDrawAlike.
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
        // The picture description below gets a bare pointer into this vector, so the vector has to
        // live until the copy is done. The stride passed here counts pixels, hence the pitch
        // divided by 4.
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
            // Blitter is given the whole picture as an explicit rectangle, where SDL got a null
            // pointer.
            const SDL_Rect source = c.source.w > 0 ? c.source : SDL_Rect{0, 0, pictureWidth, pictureHeight};
            // copy reports whether it did the drawing; false would mean the case is left to SDL.
            EXPECT_TRUE(blitter.copy(p, source, c.destination, c.color, c.blend));
        }
        int worst = 0;
        // EXPECT rather than ASSERT, so that a difference does not skip freeing the surfaces or
        // the remaining cases.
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
            // Runs of 131 pixels go clear, opaque, mixed and round again, and each row starts 37
            // pixels further on. In row 0 the first change is at x 131, in row 1 at x 94.
            const int run = (x + y * 37) / 131 % 3;
            const std::uint32_t alpha = run == 0 ? 0 : run == 1 ? 255 : std::uint32_t(x * 13 % 256);
            // Red stays zero, and the blue value needs no wrapping because y * 40 is at most 200
            // in six rows.
            pixelRow(picture, y)[x] = (alpha << 24) | std::uint32_t(x * 7 % 256 << 8) | std::uint32_t(y * 40);
        }
    auto target = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 720, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0x80406020u);
        return s;
    };
    SDL_Surface* expected = target();
    SDL_Surface* actual = target();
    // The source starts at x 9, inside a coverage block, so only 7 pixels of the first block are
    // used. It ends at x 689, one pixel into another block. Coverage therefore has to be looked up
    // by the source position, not by the distance from the start of the row.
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
    // Nothing draws on this one: it shows what the target held before the refused copy.
    SDL_Surface* untouched = makeTarget();
    const auto* pixels = static_cast<const std::uint32_t*>(picture->pixels);
    Blitter::Picture p{pixels, picture->pitch / 4, pictureWidth, pictureHeight, false, nullptr};
    Blitter blitter;
    ASSERT_TRUE(blitter.setTarget(target));
    // SDL picks the texels of a scaled copy's part inside a clip rect anew: not ours to draw.
    const SDL_Rect clip{14, 9, 19, 13};
    blitter.setClip(&clip);
    // The destination is scaled from 37 x 23 to 40 x 30 and reaches beyond the clip on all sides.
    // A refusal has to come before any pixel is written, or SDL would then blend over a half-drawn
    // target.
    EXPECT_FALSE(
        blitter.copy(p, {0, 0, pictureWidth, pictureHeight}, {9, 7, 40, 30}, {255, 255, 255, 255}, true));
    int worst = 0;
    EXPECT_TRUE(sameFrame(target, untouched, worst));
    // sameFrame lets differences of up to two pass, so an unchanged target needs the stricter
    // check.
    EXPECT_EQ(worst, 0);

    // Only 32-bit targets in the pictures' channel order.
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    // This format is also 32 bits wide but has red and blue swapped. The refusal has to switch the
    // blitter off even though an earlier target was accepted.
    EXPECT_FALSE(blitter.setTarget(other));
    EXPECT_FALSE(blitter.isOn());
    SDL_FreeSurface(other);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(target);
    SDL_FreeSurface(untouched);
}

// Triangles: a picture's part on a turned quad (or a fan about its first corner), as the device sends them.
struct TriangleCase {
    const char* name;
    SDL_FPoint centre;
    // Half sizes are in target pixels. A positive angle turns clockwise on the screen, since y
    // runs downwards.
    float halfWidth, halfHeight, degrees;
    // Fractions of the picture as position and size, not two corners: {0.2, 0.1, 0.5, 0.7} ends at
    // 0.7, 0.8.
    SDL_FRect uv{0, 0, 1, 1};
    SDL_Color color{255, 255, 255, 255};
    bool blend = true;
    std::optional<SDL_Rect> clip;
    bool opaquePicture = false;
    bool reversed = false; // corners in the other winding
    int fanCorners = 0;    // a fan of this many corners on the quad's ellipse instead of the quad
};

// Turns a case into the vertex and index lists that both renderers take. Positions and texture
// coordinates come from the same unit coordinates, so the picture turns and stretches with the
// shape. The vertex list is appended to for a fan, so both lists should come in empty.
void trianglesOf(const TriangleCase& c, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const float r = c.degrees * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
    // Maps 0..1 across the quad to an offset from its centre, then turns that offset. With centre
    // 30, 24, half sizes 10 and 8 and no turn, corner(0, 0) lies at 20, 16 and corner(1, 1) at 40,
    // 32.
    auto corner = [&](float ux, float uy) {
        const float x = (ux * 2 - 1) * c.halfWidth, y = (uy * 2 - 1) * c.halfHeight;
        return SDL_Vertex{{c.centre.x + x * cs - y * sn, c.centre.y + x * sn + y * cs},
                          {255, 255, 255, 255},
                          {c.uv.x + ux * c.uv.w, c.uv.y + uy * c.uv.h}};
    };
    if (c.fanCorners > 0) {
        for (int i = 0; i < c.fanCorners; ++i) {
            // The corners are spaced evenly around the ellipse: 24 of them stand 15 degrees apart
            // before the stretch to the half sizes.
            const float a = 2 * 3.14159265f * float(i) / float(c.fanCorners);
            vertices.push_back(corner(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
        }
        // Every triangle shares corner 0, so 24 corners give 22 triangles.
        for (int i = 1; i + 1 < c.fanCorners; ++i)
            indices.insert(indices.end(), {0, i, i + 1});
    } else {
        vertices = {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
        // The two triangles share the diagonal from corner 0 to corner 2. With blending, a seam
        // pixel drawn twice or left out would show.
        indices = {0, 1, 2, 0, 2, 3};
    }
    // Reversing the whole list flips each triangle's winding and also their order: 0 1 2 0 2 3
    // becomes 3 2 0 2 1 0.
    if (c.reversed) std::reverse(indices.begin(), indices.end());
    // All corners get one colour, matching the single colour handed to Blitter::triangles.
    for (SDL_Vertex& v : vertices)
        v.color = c.color;
}

TEST(BlitterTest, DrawsTrianglesAsSdlsSoftwareRendererDraws) {
    const SDL_Color tint{200, 120, 40, 255}, fade{255, 255, 255, 140}, both{90, 250, 180, 200};
    // A shape wholly off the target is still expected to be accepted: having nothing to draw is
    // not a refusal.
    const TriangleCase cases[] = {
        {"sparkle", {20.3f, 17.6f}, 6, 6, 33},
        {"turned a little", {31, 24}, 18.5f, 11.5f, 4},
        {"turned a quarter and more", {30.5f, 22.5f}, 18.5f, 11.5f, 101},
        {"other winding", {30, 24}, 16, 10, -47, {0, 0, 1, 1}, {255, 255, 255, 255}, true, {}, false, true},
        {"source part", {28, 20}, 12, 9, 61, {0.2f, 0.1f, 0.5f, 0.7f}},
        {"colour modulated", {30, 24}, 18.5f, 11.5f, 20, {0, 0, 1, 1}, tint},
        {"alpha modulated", {30, 24}, 18.5f, 11.5f, 200, {0, 0, 1, 1}, fade},
        {"colour and alpha modulated", {30, 24}, 18.5f, 11.5f, 300, {0, 0, 1, 1}, both},
        {"opaque copy", {30, 24}, 18.5f, 11.5f, 15, {0, 0, 1, 1}, {255, 255, 255, 255}, false, {}, true},
        {"modulated copy", {30, 24}, 18.5f, 11.5f, 75, {0, 0, 1, 1}, tint, false, {}, true},
        {"partly off the target", {4, 44}, 20, 14, 38},
        {"scaled up, clipped", {32, 24}, 40, 30, 12, {0, 0, 1, 1}, both, true, SDL_Rect{10, 8, 33, 21}},
        {"thin", {30, 20}, 25, 0.8f, 29},
        {"fan", {31.7f, 23.2f}, 17, 13, 9, {0, 0, 1, 1}, fade, true, {}, false, false, 24},
        {"wholly off the target", {-50, -40}, 10, 10, 45},
    };
    for (const TriangleCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        trianglesOf(c, vertices, indices);
        SDL_Surface* picture = makePicture(c.opaquePicture);
        SDL_Surface* expected = makeTarget();
        SDL_Surface* actual = makeTarget();

        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected);
        ASSERT_NE(renderer, nullptr);
        if (c.clip) SDL_RenderSetClipRect(renderer, &*c.clip);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
        SDL_SetTextureBlendMode(texture, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        // The modulation reaches SDL through the vertex colours here, so the texture's own colour
        // and alpha modulation stay untouched.
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        SDL_RenderFlush(renderer);
        SDL_DestroyRenderer(renderer);

        Blitter blitter;
        ASSERT_TRUE(blitter.setTarget(actual));
        if (c.clip) blitter.setClip(&*c.clip);
        const Blitter::Picture p{static_cast<const std::uint32_t*>(picture->pixels), picture->pitch / 4,
                                 pictureWidth, pictureHeight, c.opaquePicture};
        EXPECT_TRUE(blitter.triangles(p, vertices.data(), int(vertices.size()), indices.data(),
                                      int(indices.size()), c.color, c.blend));
        int worst = 0;
        EXPECT_TRUE(sameFrame(actual, expected, worst));
        // Triangles have to match exactly, without the difference of two that sameFrame lets pass.
        EXPECT_EQ(worst, 0);
        SDL_FreeSurface(picture);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(actual);
    }
}

TEST(BlitterTest, LeavesToSdlTrianglesItCannotDrawAlike) {
    SDL_Surface* picture = makePicture(false);
    SDL_Surface* target = makeTarget();
    SDL_Surface* untouched = makeTarget();
    const Blitter::Picture p{static_cast<const std::uint32_t*>(picture->pixels), picture->pitch / 4,
                             pictureWidth, pictureHeight, false};
    Blitter blitter;
    ASSERT_TRUE(blitter.setTarget(target));
    const SDL_Color white{255, 255, 255, 255};
    // Builds the case's triangles, stretches only their horizontal texture coordinate, and is true
    // when the blitter declines them. With a scale of 1.5 the right-hand corners read at 1.5, past
    // the picture's edge at 1.
    auto refused = [&](const TriangleCase& c, float uvScale) {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        trianglesOf(c, vertices, indices);
        for (SDL_Vertex& v : vertices)
            v.tex_coord.x *= uvScale;
        return !blitter.triangles(p, vertices.data(), int(vertices.size()), indices.data(),
                                  int(indices.size()), white, true);
    };
    // An unturned quad, which SDL copies as a rect; texture coordinates SDL refuses; corners so far out
    // that SDL's sums overflow.
    EXPECT_TRUE(refused({"unturned", {30, 24}, 10, 8, 0}, 1));
    EXPECT_TRUE(refused({"past the picture", {30, 24}, 10, 8, 30}, 1.5f));
    EXPECT_TRUE(refused({"far out", {9000, 24}, 10, 8, 30}, 1));
    int worst = 0;
    // The three refusals share one target, so this single comparison covers them all.
    EXPECT_TRUE(sameFrame(target, untouched, worst));
    EXPECT_EQ(worst, 0);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(target);
    SDL_FreeSurface(untouched);
}

TEST(BlitterTest, EightPixelKernelsGiveWhatFourPixelKernelsGive) {
#if defined(__GNUC__) && defined(__x86_64__)
    // The check comes before any wide kernel runs, because AVX2 instructions on a processor
    // without them end the process.
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 on this processor";
#endif
    const BlitterRows* wide = avx2BlitterRows();
    if (!wide) GTEST_SKIP() << "built without the AVX2 kernels";
    const BlitterRows narrow = rowsOf<Widest>();
    // Every length up to a few vectors, so the eight-, four- and one-pixel paths all end rows.
    std::uint32_t seed = 12345;
    // A fixed seed makes every run use the same pixels, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    const std::uint32_t factor[4] = {200, 90, 255, 140}, term[4] = {40, 80, 120, 160};
    // Zero is included for empty rows. A length of 15 needs eight, then four, then three single
    // pixels; 41 is five vectors of eight and one pixel.
    for (int n = 0; n <= 41; ++n) {
        std::vector<std::uint32_t> source(static_cast<std::size_t>(n)), target(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Clear, opaque and in-between alphas, in runs and alone.
            const std::uint32_t kind = next() >> 29, colour = next() & 0xFFFFFFu;
            // The kind is 0 to 7, so about a quarter of the pixels are clear, a quarter opaque,
            // and the rest take a random alpha. Both draws use the generator's high bits, as the
            // low bits of such a generator repeat after short periods.
            const std::uint32_t alpha = kind < 2 ? 0 : kind < 4 ? 255 : next() >> 24;
            source[std::size_t(i)] = (alpha << 24) | colour;
            target[std::size_t(i)] = next();
        }
        // Runs one kernel from both sets on separate copies of the same row. The results have to
        // be equal bit for bit, with no rounding allowance.
        auto same = [&](auto draw) {
            std::vector<std::uint32_t> a = target, b = target;
            draw(narrow, a.data());
            draw(*wide, b.data());
            return a == b;
        };
        SCOPED_TRACE(n);
        EXPECT_TRUE(same([&](const BlitterRows& r, std::uint32_t* d) { r.blendPlain(d, source.data(), n); }));
        EXPECT_TRUE(same(
            [&](const BlitterRows& r, std::uint32_t* d) { r.blendGeneral(d, source.data(), n, factor); }));
        EXPECT_TRUE(same(
            [&](const BlitterRows& r, std::uint32_t* d) { r.blendModulated(d, source.data(), n, factor); }));
        EXPECT_TRUE(
            same([&](const BlitterRows& r, std::uint32_t* d) { r.modulate(d, source.data(), n, factor); }));
        EXPECT_TRUE(same([&](const BlitterRows& r, std::uint32_t* d) { r.fillBlend(d, n, term, 95); }));
    }
}

TEST(BlitterTest, CoverageMapSaysWhichBlocksAreClearOpaqueOrMixed) {
    SDL_Surface* picture = makePicture(false);
    const auto* pixels = static_cast<const std::uint32_t*>(picture->pixels);
    const std::vector<std::uint8_t> map =
        Blitter::coverageOf(pixels, picture->pitch / 4, pictureWidth, pictureHeight);
    const int stride = Blitter::coverageStride(pictureWidth);
    // 37 pixels need three blocks of 16, the last one short, and each row has its own entries: 3 *
    // 23 = 69 in all.
    ASSERT_EQ(stride, 3);
    ASSERT_EQ(map.size(), std::size_t(stride * pictureHeight));
    // Row 0: x 0-15 holds clear and opaque pixels, 16-31 opaque and ramp, 32-36 (a short block) ramp.
    EXPECT_EQ(map[0], Blitter::Mixed);
    // Row 3 is clear from x 5 on, and clear before.
    EXPECT_EQ(map[std::size_t(3 * stride) + 0], Blitter::Transparent);
    // The short block has only five pixels, and those alone decide its kind; nothing beyond the
    // picture's width may count.
    EXPECT_EQ(map[std::size_t(3 * stride) + 2], Blitter::Transparent);
    SDL_Surface* opaque = makePicture(true);
    const std::vector<std::uint8_t> full = Blitter::coverageOf(
        static_cast<const std::uint32_t*>(opaque->pixels), opaque->pitch / 4, pictureWidth, pictureHeight);
    EXPECT_TRUE(std::all_of(full.begin(), full.end(), [](std::uint8_t b) { return b == Blitter::Opaque; }));
    SDL_FreeSurface(picture);
    SDL_FreeSurface(opaque);
}

} // namespace
