/*
 * Draws small lists on a 100 by 100 offscreen device and compares single pixels with colours
 * worked out by hand, covering transforms, blending, fills, overlays with holes, clips and
 * effects. In the fixture a test fills the shared list, draw runs one complete frame, and at reads
 * the result with y counted up from the bottom. The list keeps its commands between frames, so
 * tests that loop over cases clear it first. Later tests open a real window where a display
 * exists, and compare a scaled picture drawn afresh with the baked copy that replaces it after
 * enough steady frames.
 */
#include "platform/render/RenderDevice.h"

#include "RenderFixtures.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace engine;
using namespace rendertest;

namespace {

// At 100 pixels a unit square scaled by 100 fills the screen, and a fraction of it reads directly
// as a pixel position.
constexpr int screenSize = 100;

// Unit square centred on its origin, so rotation and scale turn about the quad's middle.
Affine2 centred(Vec2 centre, float degrees, Vec2 size) {
    // The right-hand matrix applies first: it shifts the square by half a unit before the scale,
    // turn and move. With centre 50, size 50 and no turn, corner 0 becomes -0.5, then -25, then
    // 25. In the other order the half-unit shift would be half a pixel and the quad would turn
    // about its corner.
    return Affine2::trs(centre, degrees, size) * Affine2{1, 0, 0, 1, -0.5f, -0.5f};
}

// GoogleTest builds a new fixture for each test, so device and list start fresh every time and
// nothing leaks from one test into the next.
class RenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = RenderDevice::createOffscreen(screenSize, screenSize);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // device without checking it.
        ASSERT_NE(device, nullptr);
    }

    // Runs the whole frame including endFrame, so the tests read the offscreen picture after the
    // frame has ended.
    void draw(Color clear = Color{0, 0, 0, 1}) {
        device->beginFrame(clear);
        device->execute(list);
        device->endFrame();
    }

    SDL_Color at(int x, int y) { return device->readPixel(x, y); }

    std::unique_ptr<RenderDevice> device;
    DrawList list;
};

TEST_F(RenderDeviceTest, OriginIsBottomLeftAndSizeIsReported) {
    EXPECT_EQ(device->width(), screenSize);
    EXPECT_EQ(device->height(), screenSize);
    EXPECT_FALSE(device->isWindow());
    // Covers x 0 to 9 and y 0 to 19, so the samples at y = 20 and x = 10 are the first ones
    // outside. With y counted from the top, the sample at y = 95 would be red instead.
    list.addRect({0, 0, 10, 20}, Color(1, 0, 0));
    draw();
    EXPECT_TRUE(near(at(5, 5), red));
    EXPECT_TRUE(near(at(5, 19), red));
    EXPECT_TRUE(near(at(5, 20), black));
    EXPECT_TRUE(near(at(5, 95), black));
    EXPECT_TRUE(near(at(10, 5), black));
}

TEST_F(RenderDeviceTest, RotatedQuadCoversItsRotatedAreaOnly) {
    list.addSolid(centred({50, 50}, 45, {50, 50}), Color::white());
    draw();
    // A 50 px square turned 45 degrees is a diamond reaching 35 px from the centre along the axes.
    EXPECT_TRUE(near(at(50, 50), white));
    // These points are 32 px from the centre, within the 35 px reach of the diamond but outside
    // the unturned square, which ends at 25 px.
    for (auto [x, y] : {std::pair{50, 82}, {50, 18}, {18, 50}, {82, 50}}) {
        EXPECT_TRUE(near(at(x, y), white)) << x << "," << y;
    }
    // The corners of the unturned square stay empty.
    for (auto [x, y] : {std::pair{27, 27}, {72, 27}, {27, 72}, {72, 72}}) {
        // At (27, 27) the distances along x and y add up to 23 + 23 = 46, more than the diamond's
        // 35, though the unturned square from 25 to 75 would hold the point.
        EXPECT_TRUE(near(at(x, y), black)) << x << "," << y;
    }
}

// Expected colours are named by their place on the screen, not in the texture, so a mirrored case
// lists the texture's cells swapped.
struct MirrorCase {
    const char* name;
    Affine2 transform;
    SDL_Color bottomLeft, bottomRight, topLeft, topRight;
};

TEST_F(RenderDeviceTest, NegativeScaleMirrorsTheTexture) {
    // Top row red, blue; bottom row green, yellow.
    auto texture = makeTexture(2, 2, {red, blue, green, yellow});
    // In "flip x" the matrix maps x to 100 - 100x: the texture's left column lands on the right
    // half, so yellow shows at the bottom left. A half turn swaps both axes at once.
    const MirrorCase cases[] = {
        {"plain", {100, 0, 0, 100, 0, 0}, green, yellow, red, blue},
        {"flip x", {-100, 0, 0, 100, 100, 0}, yellow, green, blue, red},
        {"flip y", {100, 0, 0, -100, 0, 100}, red, blue, green, yellow},
        {"turned 180", centred({50, 50}, 180, {100, 100}), blue, red, yellow, green},
    };
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        list.clear();
        list.addQuad(texture, c.transform);
        draw();
        EXPECT_TRUE(near(at(25, 25), c.bottomLeft));
        EXPECT_TRUE(near(at(75, 25), c.bottomRight));
        EXPECT_TRUE(near(at(25, 75), c.topLeft));
        EXPECT_TRUE(near(at(75, 75), c.topRight));
    }
}

TEST_F(RenderDeviceTest, SourceRectPicksOneCellOfASheet) {
    auto sheet = makeTexture(2, 2, {red, blue, green, yellow});
    // The source rect is in texture pixels with y counted from the top, unlike the screen. Cells
    // are 4 px wide here, so {4, 4, 4, 4} is the lower right one, yellow, stretched over the whole
    // screen.
    list.addQuad(sheet, DrawList::rectTransform({0, 0, 100, 100})).withSource({4, 4, 4, 4});
    draw();
    EXPECT_TRUE(near(at(10, 10), yellow));
    EXPECT_TRUE(near(at(90, 90), yellow));
}

TEST_F(RenderDeviceTest, APictureShownAtHalfItsSizeOrLessDrawsItsHalfSizePicture) {
    // The half-size picture is told apart by its cells, in another order than the full one's.
    auto full = makeTexture(2, 2, {red, blue, green, yellow}, 10);
    // The same picture without a half-size partner, as the reference for draws that must use the
    // full one.
    auto plain = makeTexture(2, 2, {red, blue, green, yellow}, 10);
    auto half = makeTexture(2, 2, {green, yellow, red, blue}, 5);
    // The full picture is 2 x 10 = 20 px a side and the half one 10 px, so the switch lies at a
    // drawn size of 10 px.
    full->setHalfSize(half);
    // An all-zero source stands for the whole picture. The 24 by 24 pixels read back hold the
    // largest target, 20 by 20 at the corner, along with some background around it.
    auto frame = [&](const std::shared_ptr<Texture>& texture, Rect where, Rect source = {}) {
        list.clear();
        list.addQuad(texture, DrawList::rectTransform(where)).withSource(source);
        draw();
        std::vector<SDL_Color> pixels;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                pixels.push_back(at(x, y));
        return pixels;
    };
    auto same = [](const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b) {
        // Tolerance 0: both frames take the same drawing path, so they must agree exactly.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!near(a[i], b[i], 0)) return false;
        return true;
    };
    // The limit applies to both sides and to the part shown, not the whole picture. A 10 px source
    // drawn 5 px wide uses the half picture, with the source halved from {10, 0, 10, 10} to {5, 0,
    // 5, 5}; drawn 6 px wide it stays with the full one. Likewise 11 by 10 is too wide for the
    // whole picture.
    struct Case {
        Rect where, source, halfSource;
        bool fromHalf;
    };
    for (const Case& c : {Case{{0, 0, 10, 10}, {}, {}, true}, Case{{2, 3, 6, 6}, {}, {}, true},
                          Case{{0, 0, 11, 10}, {}, {}, false}, Case{{0, 0, 20, 20}, {}, {}, false},
                          Case{{0, 0, 5, 5}, {10, 0, 10, 10}, {5, 0, 5, 5}, true},
                          Case{{0, 0, 6, 5}, {10, 0, 10, 10}, {}, false}}) {
        auto drawn = frame(full, c.where, c.source);
        auto expected = c.fromHalf ? frame(half, c.where, c.halfSource) : frame(plain, c.where, c.source);
        EXPECT_TRUE(same(drawn, expected))
            << c.where.x << " " << c.where.y << " " << c.where.width << " x " << c.where.height
            << (c.fromHalf ? ": from the half" : ": from the full");
    }
}

// The expected colour is texel times tint, blended over the background by the mode.
struct BlendCase {
    const char* name;
    Color background;
    SDL_Color texel;
    Color tint;
    BlendMode blend;
    SDL_Color expected;
};

TEST_F(RenderDeviceTest, ColourMultipliesAndBlends) {
    // In "half alpha" red gives 255 * 0.5 = 128 and the blue background keeps 127. Additive leaves
    // the background whole: red is 0.25 + 0.5 = 0.75, or 191. In "additive alpha" the source is
    // scaled by its alpha before it is added, so white at 0.5 adds 128.
    const BlendCase cases[] = {
        {"multiply", {0, 0, 0, 1}, white, {1, 0.5f, 0.25f, 1}, BlendMode::Alpha, {255, 128, 64, 255}},
        {"multiply texel",
         {0, 0, 0, 1},
         {200, 100, 50, 255},
         {0.5f, 1, 1, 1},
         BlendMode::Alpha,
         {100, 100, 50, 255}},
        {"half alpha", {0, 0, 1, 1}, red, {1, 1, 1, 0.5f}, BlendMode::Alpha, {128, 0, 127, 255}},
        {"texel alpha", {0, 0, 1, 1}, {255, 0, 0, 64}, Color::white(), BlendMode::Alpha, {64, 0, 191, 255}},
        {"additive",
         {0.25f, 0, 0.5f, 1},
         white,
         {0.5f, 0.5f, 0, 1},
         BlendMode::Additive,
         {191, 128, 128, 255}},
        {"additive alpha", {0, 0, 0, 1}, white, {1, 1, 1, 0.5f}, BlendMode::Additive, {128, 128, 128, 255}},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same texture unturned (drawn as a copy) and turned (drawn as triangles), then a solid quad.
        auto texture = makeTexture(1, 1, {c.texel});
        // The solid quad has no texture to multiply with, so the texel is turned into a colour and
        // multiplied by the tint here.
        Color texel = Color::rgba8(c.texel.r, c.texel.g, c.texel.b, c.texel.a);
        list.clear();
        list.addQuad(texture, DrawList::rectTransform({0, 0, 30, 100}), c.tint).withBlend(c.blend);
        // The three quads span x 0 to 30, 35 to 65 and 70 to 100. They must not overlap, or an
        // additive or translucent case would blend twice.
        list.addQuad(texture, centred({50, 50}, 90, {30, 30}), c.tint).withBlend(c.blend);
        list.addRect({70, 0, 30, 100}, texel * c.tint).withBlend(c.blend);
        draw(c.background);
        EXPECT_TRUE(near(at(15, 50), c.expected)) << "copied";
        EXPECT_TRUE(near(at(50, 50), c.expected)) << "triangles";
        EXPECT_TRUE(near(at(85, 50), c.expected)) << "solid";
    }
}

// The lists hold sample points inside the filled part and in the part left empty.
struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    std::vector<std::pair<int, int>> covered, empty;
};

TEST_F(RenderDeviceTest, LinearFillKeepsTheFilledPartOfThePicture) {
    // Left half red, right half blue: a cropped fill keeps the colours where they were.
    auto texture = makeTexture(2, 1, {red, blue});
    const FillCase cases[] = {
        {"left", FillMethod::Horizontal, FillOrigin::Left, {{5, 50}, {45, 50}}, {{55, 50}, {95, 50}}},
        {"right", FillMethod::Horizontal, FillOrigin::Right, {{55, 50}, {95, 50}}, {{5, 50}, {45, 50}}},
        {"bottom", FillMethod::Vertical, FillOrigin::Bottom, {{25, 5}, {75, 45}}, {{25, 55}, {75, 95}}},
        {"top", FillMethod::Vertical, FillOrigin::Top, {{25, 55}, {75, 95}}, {{25, 5}, {75, 45}}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        list.clear();
        // The fill is set through the reference to the queued command, after adding it and before
        // drawing.
        auto& quad = list.addQuad(texture, DrawList::rectTransform({0, 0, 100, 100}));
        if (c.method == FillMethod::Horizontal)
            quad.withHorizontalFill(0.5f, c.origin);
        else
            quad.withVerticalFill(0.5f, c.origin);
        draw();
        // The colour depends on x alone, because a fill crops. If it squeezed the picture into the
        // left half instead, (45, 50) would show blue where red is expected.
        for (auto [x, y] : c.covered)
            EXPECT_TRUE(near(at(x, y), x < 50 ? red : blue)) << x << "," << y;
        for (auto [x, y] : c.empty)
            EXPECT_TRUE(near(at(x, y), black)) << x << "," << y;
    }
}

// One flag for each screen quadrant, with the fill centred on the middle of the quad.
struct RadialCase {
    FillOrigin origin;
    bool clockwise;
    float amount;
    // Quadrants covered: bottom-left, bottom-right, top-left, top-right.
    bool bl, br, tl, tr;
};

TEST_F(RenderDeviceTest, RadialFillKeepsOnlyTheSweptPart) {
    // The sweep starts at the middle of the named edge, and each 0.25 adds one quadrant. Clockwise
    // from the bottom it goes bottom-left, top-left, top-right, bottom-right, so 0.75 leaves only
    // the last one empty.
    const RadialCase cases[] = {
        {FillOrigin::Bottom, true, 0.25f, true, false, false, false},
        {FillOrigin::Bottom, false, 0.25f, false, true, false, false},
        {FillOrigin::Top, true, 0.25f, false, false, false, true},
        {FillOrigin::Left, true, 0.25f, false, false, true, false},
        {FillOrigin::Right, true, 0.25f, false, true, false, false},
        {FillOrigin::Bottom, true, 0.5f, true, false, true, false},
        {FillOrigin::Bottom, true, 0.75f, true, false, true, true},
        {FillOrigin::Bottom, true, 0.0f, false, false, false, false},
        {FillOrigin::Bottom, true, 1.0f, true, true, true, true},
    };
    auto texture = makeTexture(1, 1, {white});
    for (const RadialCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "origin " << int(c.origin) << " clockwise " << c.clockwise << " amount " << c.amount);
        list.clear();
        list.addQuad(texture, DrawList::rectTransform({0, 0, 100, 100}))
            .withRadialFill(c.amount, c.origin, c.clockwise);
        draw();
        // Samples well inside each quadrant, off the diagonals and the axes.
        auto covered = [&](int x, int y) { return at(x, y).r > 128; };
        // The two samples lie on either side of the quadrant's diagonal, as (30, 15) and (15, 30)
        // do, so a covered quadrant has to be filled on both sides of it.
        EXPECT_EQ(covered(30, 15) && covered(15, 30), c.bl);
        EXPECT_EQ(covered(70, 15) && covered(85, 30), c.br);
        EXPECT_EQ(covered(15, 70) && covered(30, 85), c.tl);
        EXPECT_EQ(covered(85, 70) && covered(70, 85), c.tr);
    }
}

TEST_F(RenderDeviceTest, OverlayLeavesTheHoleExactlyUntouched) {
    list.addOverlay({0, 0, 100, 100}, {30, 40, 20, 30}, Color(0, 0, 0, 0.5f));
    draw(Color(1, 1, 1));
    const SDL_Color dimmed{128, 128, 128, 255};
    // The hole holds x 30 to 49 and y 40 to 69. Its corner pixels are checked with tolerance 0,
    // since even a faint blend there would count as touching it.
    for (auto [x, y] : {std::pair{30, 40}, {49, 40}, {30, 69}, {49, 69}, {40, 55}}) {
        EXPECT_TRUE(near(at(x, y), white, 0)) << "hole " << x << "," << y;
    }
    // The first four points are direct neighbours of the hole, one on each side, and must carry
    // the full cover: 255 * 0.5 = 128.
    for (auto [x, y] : {std::pair{29, 55}, {50, 55}, {40, 39}, {40, 70}, {5, 5}, {95, 95}}) {
        EXPECT_TRUE(near(at(x, y), dimmed)) << "cover " << x << "," << y;
    }
}

TEST_F(RenderDeviceTest, OverlayHoleOutsideTheCoverCoversItAll) {
    // The hole does not meet the cover, so nothing may be cut from the cover, and nothing may be
    // drawn at the hole's own place either.
    list.addOverlay({0, 0, 50, 50}, {60, 60, 10, 10}, Color(1, 0, 0));
    draw();
    EXPECT_TRUE(near(at(25, 25), red));
    EXPECT_TRUE(near(at(65, 65), black));
}

TEST_F(RenderDeviceTest, EllipseHoleIsClearInsideWithAnEdgeOfAtMostTwoPixels) {
    const SDL_Color dimmed{128, 128, 128, 255};
    // The hole is the ellipse inscribed in its rect. For {20, 20, 60, 60} that is radius 30 about
    // (50, 50): the middle of pixel (69, 69) is 19.5 * 1.414 = 27.6 away and clear, that of (73,
    // 73) is 33.2 away and covered. The samples keep off the soft edge in between. Holes reaching
    // past the screen keep their true centre, so {60, 10, 80, 80} is centred on x = 100.
    struct Case {
        Rect hole;
        int x, y;
        bool clear;
        const char* what;
    } cases[] = {
        {{20, 20, 60, 60}, 50, 50, true, "circle, centre"},
        {{20, 20, 60, 60}, 69, 69, true, "circle, 2 px inside the edge on the diagonal"},
        {{20, 20, 60, 60}, 73, 73, false, "circle, 3 px outside the edge on the diagonal"},
        {{20, 20, 60, 60}, 21, 21, false, "corner of the hole rect"},
        {{20, 20, 60, 60}, 10, 50, false, "outside the hole rect"},
        {{20, 30, 60, 40}, 77, 50, true, "ellipse, near the end of the long axis"},
        {{20, 30, 60, 40}, 50, 67, true, "ellipse, near the end of the short axis"},
        {{20, 30, 60, 40}, 75, 65, false, "ellipse, outside between the axes"},
        {{60, 10, 80, 80}, 95, 50, true, "circle leaving the screen, near its centre"},
        {{60, 10, 80, 80}, 63, 50, true, "circle leaving the screen, 3 px inside its left edge"},
        {{60, 10, 80, 80}, 97, 85, true, "circle leaving the screen, 4 px inside its top"},
        {{60, 10, 80, 80}, 62, 12, false, "circle leaving the screen, rect corner"},
        {{-10, -10, 120, 120}, 1, 1, false, "circle around the screen, corner outside it"},
        {{-200, -200, 500, 500}, 1, 1, true, "circle far wider than the screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.clear();
        list.addOverlay({0, 0, 100, 100}, c.hole, Color(0, 0, 0, 0.5f)).withEllipseHole();
        draw(Color(1, 1, 1));
        // Clear means untouched, not merely light.
        EXPECT_TRUE(c.clear ? near(at(c.x, c.y), white, 0) : near(at(c.x, c.y), dimmed));
    }
}

// A spotlight as the game draws it: a cover far larger than the screen, a hole at fractional pixels. Each
// pixel is covered once or not at all: no darker seam where two parts meet, no light gap between them.
TEST_F(RenderDeviceTest, OverlayCoversEachPixelOnceWithoutSeams) {
    const SDL_Color dimmed{128, 128, 128, 255};
    // The cells range from opaque to transparent, so the picture hole has both cut and uncut parts
    // and an inner edge between them.
    auto atlas = makeTexture(2, 2, {white, {0, 0, 0, 0}, {255, 255, 255, 128}, white});
    // Thousands of pixels lie outside the screen on each side, so edge positions must stay exact
    // despite large coordinates.
    const Rect outer{-5873.4f, -6011.7f, 12100.3f, 12150.9f};
    const Rect holes[] = {
        {30.4f, 40.6f, 20.3f, 30.2f}, {-20.7f, 55.2f, 61.9f, 61.9f}, {12.5f, 12.5f, 75.25f, 75.25f}};
    enum class Shape { Rect, Ellipse, Picture };
    for (const Rect& hole : holes)
        for (Shape shape : {Shape::Rect, Shape::Ellipse, Shape::Picture}) {
            SCOPED_TRACE(::testing::Message()
                         << "hole " << hole.x << "," << hole.y << " shape " << int(shape));
            list.clear();
            auto& cmd = list.addOverlay(outer, hole, Color(0, 0, 0, 0.5f));
            if (shape == Shape::Ellipse) cmd.withEllipseHole();
            if (shape == Shape::Picture) cmd.withPictureHole(atlas);
            draw(Color(1, 1, 1));
            // Hole edges snap to whole pixels: 30.4 becomes 30 and 30.4 + 20.3 = 50.7 becomes 51,
            // so columns 30 to 50 belong to the hole. The third hole starts on an exact half,
            // 12.5, which std::round takes to 13.
            const int x0 = int(std::round(hole.x)), x1 = int(std::round(hole.xMax()));
            const int y0 = int(std::round(hole.y)), y1 = int(std::round(hole.yMax()));
            int seams = 0, gaps = 0;
            for (int y = 0; y < screenSize; ++y)
                for (int x = 0; x < screenSize; ++x) {
                    const SDL_Color c = at(x, y);
                    // A pixel covered twice falls to 255 * 0.25 = 64, far below the 128 of a
                    // single cover; the margin of 2 only allows for rounding.
                    if (c.r < dimmed.r - 2) ++seams;
                    const bool inHole = x >= x0 && x < x1 && y >= y0 && y < y1;
                    // Gaps count only outside the hole rect, since inside it an ellipse or a
                    // picture may rightly leave any shade between clear and covered.
                    if (!inHole && c.r > dimmed.r + 2) ++gaps;
                }
            EXPECT_EQ(seams, 0) << "pixels covered twice";
            EXPECT_EQ(gaps, 0) << "pixels outside the hole left uncovered";
            // Only the plain rect is clear right into its corners; an ellipse leaves them covered,
            // and the picture has cells that are not opaque. The second hole starts left of the
            // screen and ends above it, so its sample positions are clamped to the screen.
            if (shape == Shape::Rect && x1 > 0) {
                EXPECT_TRUE(near(at(std::max(x0, 0), y0), white, 0)) << "the hole's first pixel is clear";
                EXPECT_TRUE(near(at(std::min(x1, screenSize) - 1, std::min(y1, screenSize) - 1), white, 0))
                    << "the hole's last pixel on the screen is clear";
            }
        }
}

TEST_F(RenderDeviceTest, PictureHoleKeepsTheCoverWhereThePictureIsTransparent) {
    // An atlas of three cells; the hole uses the opaque and the half-transparent one, stretched.
    auto atlas = makeTexture(3, 1, {{0, 0, 0, 0}, white, {255, 255, 255, 128}});
    // The source {4, 0, 8, 4} skips the first cell and stretches the other two over x 20 to 80,
    // which puts the opaque one at 20 to 50 and the half-transparent one at 50 to 80.
    list.addOverlay({0, 0, 100, 100}, {20, 20, 60, 40}, Color(1, 0, 0, 0.5f))
        .withPictureHole(atlas, {4, 0, 8, 4});
    draw(Color(1, 1, 1));
    // The cover keeps a * (1 - s) of its alpha: 0.5 outside and under clear texels, 0.25 under half ones.
    const SDL_Color covered{255, 128, 128, 255}, quarter{255, 191, 191, 255};
    EXPECT_TRUE(near(at(10, 50), covered)) << "outside the hole rect";
    EXPECT_TRUE(near(at(30, 40), white, 0)) << "under the opaque cell";
    // Alpha 128 is about 0.5, which leaves 0.5 * (1 - 0.5) = 0.25 of red over white, so green and
    // blue drop to 255 * 0.75 = 191.
    EXPECT_TRUE(near(at(70, 40), quarter)) << "under the half-transparent cell";

    // Without this the first overlay would still be drawn beneath the second one and tint the
    // pixels.
    list.clear();
    list.addOverlay({0, 0, 100, 100}, {20, 20, 60, 40}, Color(1, 0, 0, 0.5f))
        .withPictureHole(Texture::empty());
    draw(Color(1, 1, 1));
    EXPECT_TRUE(near(at(50, 40), white, 0)) << "a picture that failed leaves the rect clear";
    EXPECT_TRUE(near(at(10, 50), covered));
}

TEST_F(RenderDeviceTest, WindSwayMovesTheTopEdgeOnly) {
    // sin(time * speed) = 1: the top edge is 30 px to the right.
    list.addRect({40, 0, 20, 100}, Color::white()).withWindSway(0.5f, math::pi, 30);
    draw();
    EXPECT_TRUE(near(at(50, 1), white));
    EXPECT_TRUE(near(at(75, 1), black));
    // Near the top the quad has moved by about 29 px, from 40..60 to about 69..89, while its foot
    // stays in place.
    EXPECT_TRUE(near(at(80, 98), white));
    EXPECT_TRUE(near(at(50, 98), black));
    // The quad spans 55 to 75 at this height, so x = 65 is lit although it lies outside the
    // unmoved 40 to 60.
    EXPECT_TRUE(near(at(65, 50), white)); // half way up, half the offset
}

TEST_F(RenderDeviceTest, HighlightFlashPullsTheColourTowardWhite) {
    // Left texel coloured, right texel transparent: the flash must not light the transparent part.
    auto texture = makeTexture(2, 1, {{51, 102, 153, 255}, {0, 0, 0, 0}});
    // The flash moves each channel by its distance to white times the amount: at 0.5, 51 becomes
    // 51 + 204 * 0.5 = 153 and 102 becomes 179. Alpha stays as it was, so the transparent half
    // keeps showing the background.
    const std::pair<float, SDL_Color> cases[] = {
        {0.0f, {51, 102, 153, 255}},
        {0.5f, {153, 179, 204, 255}},
        {1.0f, white},
    };
    for (auto [amount, expected] : cases) {
        SCOPED_TRACE(amount);
        list.clear();
        list.addQuad(texture, DrawList::rectTransform({0, 0, 100, 100})).withHighlightFlash(amount);
        draw();
        EXPECT_TRUE(near(at(25, 50), expected));
        EXPECT_TRUE(near(at(75, 50), black));
    }
}

TEST_F(RenderDeviceTest, ClipRectLimitsTheDrawing) {
    // The clip keeps x 10 to 39 and y 20 to 59; the samples below sit on its first and last pixels
    // and just beyond them.
    list.addRect({0, 0, 100, 100}, Color::white()).withClip({10, 20, 30, 40});
    list.addRect({0, 0, 100, 100}, Color(0, 1, 0)).withClip({60, 60, 10, 10});
    // From 80 to 80.2 both edges round to 80, so the clip is empty. It must then draw nothing, not
    // be taken for the absence of a clip.
    list.addRect({0, 0, 100, 100}, Color(0, 0, 1)).withClip({80, 80, 0.2f, 10}); // nothing left to draw
    list.addRect({0, 0, 5, 5}, Color(1, 0, 0));                                  // unclipped again
    draw();
    EXPECT_TRUE(near(at(65, 65), green));
    EXPECT_TRUE(near(at(75, 65), black));
    EXPECT_TRUE(near(at(10, 20), white));
    EXPECT_TRUE(near(at(39, 59), white));
    EXPECT_TRUE(near(at(40, 30), black));
    EXPECT_TRUE(near(at(20, 60), black));
    EXPECT_TRUE(near(at(20, 19), black));
    // A clip belongs to its own command. If one carried over to the next, this corner would stay
    // black.
    EXPECT_TRUE(near(at(2, 2), red));
}

TEST_F(RenderDeviceTest, EmptyTexturesAndInvisibleQuadsDrawNothing) {
    list.addQuad(Texture::empty(), DrawList::rectTransform({0, 0, 100, 100}));
    // A null texture means a plain solid quad, so a failed load that returned null would paint the
    // screen white instead of drawing nothing.
    list.addQuad(Texture::loadFile("/nonexistent/picture.png"), DrawList::rectTransform({0, 0, 100, 100}));
    list.addRect({0, 0, 100, 100}, Color(1, 1, 1, 0));
    // A fill of 0 leaves no area, just as alpha 0 leaves no visible colour. Each of the four quads
    // would light the sampled centre if it were drawn.
    list.addRect({0, 0, 100, 100}, Color::white()).withHorizontalFill(0);
    draw();
    EXPECT_TRUE(near(at(50, 50), black));
}

TEST_F(RenderDeviceTest, ScreenshotIsADecodablePngOfTheFrame) {
    list.addRect({0, 0, 10, 10}, Color(1, 0, 0));
    device->beginFrame(Color(0, 0, 1));
    device->execute(list);
    std::string path = (tempDir() / "offscreen.png").string();
    // Saved while the frame is still open, after its commands have been executed.
    ASSERT_TRUE(device->saveScreenshot(path));
    device->endFrame();

    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, screenSize);
    EXPECT_EQ(png->h, screenSize);
    // Reads one pixel of the loaded file, with rows counted from the top.
    auto pixel = [&](int x, int row) {
        SDL_Color c{};
        Uint32 value = 0;
        SDL_LockSurface(png);
        // The loaded surface may use three or four bytes per pixel, so only that many are copied,
        // which also avoids an unaligned or overlong read. Rows are stepped by pitch because SDL
        // may pad them.
        std::memcpy(&value,
                    static_cast<Uint8*>(png->pixels) + std::ptrdiff_t(row) * png->pitch +
                        std::ptrdiff_t(x) * png->format->BytesPerPixel,
                    png->format->BytesPerPixel);
        SDL_UnlockSurface(png);
        SDL_GetRGBA(value, png->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    };
    // PNG rows run from the top: the red corner is at the bottom.
    EXPECT_TRUE(near(pixel(5, screenSize - 5), red));
    // Row 5 from the top is y = 94 on the device, far above the 10 px red rect, so the blue
    // background shows.
    EXPECT_TRUE(near(pixel(5, 5), blue));
    SDL_FreeSurface(png);
    // A missing folder is not created; the save reports false instead.
    EXPECT_FALSE(device->saveScreenshot((tempDir() / "no-such-folder" / "x.png").string()));
}

// A zero or negative side yields a null device, for the offscreen and the window kind alike, so
// callers have to check the result.
TEST(RenderDeviceCreateTest, RefusesBadSizes) {
    EXPECT_EQ(RenderDevice::createOffscreen(0, 10), nullptr);
    EXPECT_EQ(RenderDevice::createOffscreen(10, -1), nullptr);
    EXPECT_EQ(RenderDevice::createWindow("x", 0, 10, false), nullptr);
}

// Runs for real only with a display; CTest starts it under xvfb-run.
TEST(RenderWindowTest, DrawsAndScreenshotsAWindow) {
    if (!std::getenv("DISPLAY")) {
        // With this variable set a display is required, so its absence fails the test instead of
        // passing unnoticed as a skip.
        if (std::getenv("MIRA_REQUIRE_DISPLAY")) FAIL() << "DISPLAY is not set under xvfb-run";
        GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    }
    // Held to the end of the process: unloading the X11 libraries would orphan their own allocations,
    // which the leak checker then reports against an unknown module.
    static const bool videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ASSERT_TRUE(videoHeld) << SDL_GetError();
    auto window = RenderDevice::createWindow("render test", 180, 320, true);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->width(), 180);
    EXPECT_EQ(window->height(), 320);
    // The icon the art tool draws for the game's window and the desktop.
    EXPECT_TRUE(window->setWindowIcon("Icon/appIcon"));
    EXPECT_FALSE(window->setWindowIcon("Icon/missing"));
    DrawList list;
    list.addRect({0, 0, 90, 160}, Color(1, 0, 0));
    // Turned, so the window's renderer has to draw triangles too and not just an upright rect.
    list.addSolid(centred({120, 240}, 30, {40, 40}), Color(0, 1, 0));
    window->beginFrame(Color(0, 0, 0));
    window->execute(list);
    // Reading back and saving happen within the frame, because SDL leaves a window's back buffer
    // undefined once it has been presented.
    EXPECT_TRUE(near(window->readPixel(10, 10), red)) << window->rendererName();
    std::string path = (tempDir() / "window.png").string();
    ASSERT_TRUE(window->saveScreenshot(path));
    window->endFrame();

    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 180);
    EXPECT_EQ(png->h, 320);
    // The RGBA32 format fixes the byte order in memory to red, green, blue, alpha, so the loop
    // below can index four bytes per pixel whatever the file was loaded as.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    // Counts pixels that are not pure black. The red quarter alone gives 90 * 160 = 14400, and the
    // green square lies clear of it, so a larger count needs both shapes in the picture.
    int lit = 0;
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<Uint8*>(rgba->pixels) + std::ptrdiff_t(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            lit += (row[std::ptrdiff_t(x) * 4] | row[std::ptrdiff_t(x) * 4 + 1] |
                    row[std::ptrdiff_t(x) * 4 + 2]) != 0;
    }
    EXPECT_GT(lit, 90 * 160); // the red quarter and the green square
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

} // namespace

namespace {

// A picture of many colours and alphas, so any texel that a draw samples differently shows.
std::shared_ptr<Texture> patterned(int w, int h, bool opaque) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The multiplication is unsigned and wraps, which scatters neighbouring positions over
            // the whole 32-bit range, and the same position gives the same texel on every run.
            Uint32 v = Uint32(x * 73 + y * 151) * 2654435761u;
            // Setting bit 0x40 keeps the alpha at 64 or more, so no texel is fully transparent and
            // hides a wrong sample.
            Uint32 alpha = opaque ? 255 : (v >> 24) | 0x40;
            // The pitch is in bytes and may include padding, so it is divided by 4 to step through
            // 32-bit pixels.
            px[y * (s->pitch / 4) + x] = (alpha << 24) | (v & 0x00FFFFFF);
        }
    // The surface is handed over to the texture and not freed here.
    return Texture::adoptSurface(s);
}

// Draws the same list until the picture counts as steady, then compares the first frame, scaled
// afresh, with the last one, which may use a baked copy of the picture at its drawn size and tint.
TEST(RenderSteadyDrawTest, ASteadySizeAndTintIsBakedAndDrawsTheSamePixels) {
    constexpr int side = 100;
    // The picture is 97 by 53. Baking is expected when it is shrunk or tinted, but not when it is
    // enlarged to 99 by 99 or drawn untinted at its own size. Lying partly off the screen does not
    // prevent it.
    struct Case {
        const char* name;
        bool opaque;
        Rect source; // zero: the whole picture
        Rect screen;
        Color tint;
        bool clipped;
        bool baked;
    } cases[] = {
        {"shrunk", false, {}, {10, 20, 37, 23}, Color::white(), false, true},
        {"shrunk opaque", true, {}, {3, 4, 61, 47}, Color::white(), false, true},
        {"tinted", false, {}, {0, 0, 97, 53}, Color::rgba8(92, 92, 92), false, true},
        {"shrunk, tinted and faded", false, {}, {5, 5, 50, 30}, Color{0.4f, 0.5f, 0.6f, 0.5f}, false, true},
        {"part of the picture", false, {10, 7, 40, 30}, {20, 20, 23, 17}, Color::white(), false, true},
        {"off the screen", false, {}, {80, -10, 45, 40}, Color::rgba8(92, 92, 92), false, true},
        {"clip around it", false, {}, {10, 10, 40, 20}, Color::white(), true, true},
        {"enlarged", false, {}, {0, 0, 99, 99}, Color::white(), false, false},
        {"own size, untinted", false, {}, {0, 0, 97, 53}, Color::white(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device and picture for each case start the count of steady frames from zero.
        auto device = RenderDevice::createOffscreen(side, side);
        ASSERT_NE(device, nullptr);
        auto picture = patterned(97, 53, c.opaque);
        DrawList list;
        list.addRect({0, 0, side, side}, Color::rgba8(30, 60, 90));
        auto& cmd = list.addQuad(picture, DrawList::rectTransform(c.screen), c.tint);
        if (c.source.width > 0) cmd.withSource(c.source);
        // The clip holds the whole quad, 10 to 50 by 10 to 30, so it cuts nothing and baking stays
        // possible.
        if (c.clipped) cmd.withClip({0, 0, 90, 90});
        // This second draw shows the same picture at another size and tint in every frame. It must
        // neither disturb the first draw's steadiness nor add to the count of baked draws.
        list.addQuad(picture, DrawList::rectTransform({0, 0, 30, 30}), Color{1, 1, 1, 0.5f})
            .withClip({0, 0, 20, 20}); // through a clip: never baked
        std::vector<std::vector<SDL_Color>> frames;
        // The bound is inclusive, so this draws steadyFrames + 1 frames: the required steady ones
        // and one more that can use the copy.
        for (std::uint64_t f = 0; f <= Texture::steadyFrames; ++f) {
            device->beginFrame(Color{0, 0, 0, 1});
            device->execute(list);
            std::vector<SDL_Color> pixels;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    pixels.push_back(device->readPixel(x, y));
            frames.push_back(std::move(pixels));
            device->endFrame();
        }
        int worst = 0;
        for (std::size_t i = 0; i < frames.front().size(); ++i) {
            const SDL_Color a = frames.front()[i], b = frames.back()[i];
            // Keeps the largest difference of a single channel over the frame, so one bad pixel is
            // enough to fail and cannot be averaged away.
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
        EXPECT_LE(worst, 2) << "the baked copy samples and tints as the scaled draw does";
        // The statistics describe the last frame, where at most the first picture quad is baked;
        // the clipped one and the solid background do not count.
        EXPECT_EQ(device->frameStats().bakedDraws, c.baked ? 1 : 0);
    }
}

} // namespace
