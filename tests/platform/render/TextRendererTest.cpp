/*
 * Checks text rendering at two levels: the textures and counters that TextRenderer returns, and
 * the pixels that reach an offscreen frame. Drawing tests go through drawAndCount, which renders a
 * string, places it in a rect, executes a one-item draw list and counts lit pixels on both sides
 * of the rect's edge. Cache tests rely on renderCount rising only when a string is really
 * rendered. Each test gets a new fixture, so counts, fonts and cached textures do not carry over.
 */
#include "platform/render/TextRenderer.h"

#include "RenderFixtures.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace rendertest;

namespace {

class TextRendererTest : public ::testing::Test {
protected:
    // The frame is larger than the rects used below (20 to 300 across, 30 to 90 up), which leaves
    // a margin where misplaced pixels can be counted.
    void SetUp() override { device = RenderDevice::createOffscreen(320, 120); }

    // Draws the text aligned in the rect and counts lit pixels inside and outside the rect.
    std::pair<int, int> drawAndCount(std::string_view text, const TextStyle& style, const Rect& rect,
                                     HorizontalAlign h, VerticalAlign v) {
        auto texture = text_.render(text, style);
        DrawList list;
        list.addText(texture,
                     DrawList::rectTransform(TextRenderer::place(
                         {float(texture->width()), float(texture->height())}, rect, h, v)),
                     Color::white());
        // The black background keeps untouched pixels below the brightness threshold used for
        // counting.
        device->beginFrame(Color(0, 0, 0));
        device->execute(list);
        SDL_Surface* frame = device->readFrame();
        int inside = 0, outside = 0;
        for (int row = 0; row < frame->h; ++row) {
            // Rows are stepped by pitch, since a surface row may be longer than its width times 4
            // bytes.
            auto* p = static_cast<Uint8*>(frame->pixels) + std::ptrdiff_t(row) * frame->pitch;
            for (int x = 0; x < frame->w; ++x) {
                // One byte per pixel is enough for white on black; faint antialiased edges below
                // 64 count as unlit.
                if (p[std::ptrdiff_t(x) * 4] < 64) continue;
                // Surface rows run downwards while rect coordinates run upwards: in a frame 120
                // high, row 0 is y = 119.
                int y = frame->h - 1 - row;
                bool in = x >= rect.x && x < rect.xMax() && y >= rect.y && y < rect.yMax();
                (in ? inside : outside) += 1;
            }
        }
        SDL_FreeSurface(frame);
        return {inside, outside};
    }

    std::unique_ptr<RenderDevice> device;
    // Declared after the device and so destroyed before it, together with the textures it still
    // caches.
    TextRenderer text_;
};

TEST_F(TextRendererTest, LatinTextDrawsInsideItsRectOnly) {
    const Rect rect{20, 30, 280, 60};
    for (auto [h, v] : {std::pair{HorizontalAlign::Left, VerticalAlign::Top},
                        {HorizontalAlign::Centre, VerticalAlign::Middle},
                        {HorizontalAlign::Right, VerticalAlign::Bottom}}) {
        auto [inside, outside] = drawAndCount("Hello, Mira", {.pixelSize = 28}, rect, h, v);
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(TextRendererTest, ChineseTextUsesTheCjkFont) {
    EXPECT_TRUE(TextRenderer::containsCjk("开始游戏"));
    // One full-width or Chinese character among Latin text is enough; accented Latin letters are
    // not.
    EXPECT_TRUE(TextRenderer::containsCjk("Level 3：完成"));
    EXPECT_FALSE(TextRenderer::containsCjk("Café déjà vu"));
    auto [inside, outside] = drawAndCount("米拉的家", {.pixelSize = 32}, {20, 30, 280, 60},
                                          HorizontalAlign::Centre, VerticalAlign::Middle);
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);

    // Without the CJK font the Chinese text draws nothing, while Latin text still draws.
    text_.setCjkFont("/nonexistent/cjk.ttc");
    EXPECT_TRUE(text_.render("米拉的家", {.pixelSize = 32})->isEmpty());
    EXPECT_FALSE(text_.render("Mira", {.pixelSize = 32})->isEmpty());
}

TEST_F(TextRendererTest, UnchangedLabelIsRenderedOnce) {
    TextStyle style{.pixelSize = 24};
    auto first = text_.render("Stars: 12", style);
    // The comparison is between shared pointers, so it demands the same texture object, not merely
    // equal pixels.
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(text_.render("Stars: 12", style), first);
    EXPECT_EQ(text_.renderCount(), 1);
    // Measuring a cached label takes its size from the texture already made, hence the unchanged
    // count below.
    EXPECT_EQ(text_.measure("Stars: 12", style), Vec2(float(first->width()), float(first->height())));
    EXPECT_EQ(text_.renderCount(), 1);

    // Anything that changes the pixels is a new render.
    text_.render("Stars: 13", style);
    text_.render("Stars: 12", {.pixelSize = 25});
    text_.render("Stars: 12", {.pixelSize = 24, .bold = true});
    text_.render("Stars: 12", {.pixelSize = 24, .wrapWidthPixels = 40});
    // One render from the loop above plus four variants: text, size, bold and wrap width each
    // belong to the cache key.
    EXPECT_EQ(text_.renderCount(), 5);
}

TEST_F(TextRendererTest, CacheEvictsTheLeastRecentlyUsed) {
    // Room for two labels, so the third distinct one must push one out.
    TextRenderer small(2);
    TextStyle style{.pixelSize = 16};
    small.render("a", style);
    small.render("b", style);
    small.render("a", style); // a is now the most recent
    small.render("c", style); // evicts b
    EXPECT_EQ(small.cachedCount(), 2u);
    EXPECT_EQ(small.renderCount(), 3);
    // A hit keeps the count at 3, which proves that "a" survived; "b" then has to be rendered a
    // fourth time.
    small.render("a", style);
    EXPECT_EQ(small.renderCount(), 3);
    small.render("b", style);
    EXPECT_EQ(small.renderCount(), 4);
}

TEST_F(TextRendererTest, WrapsInsideTheWidth) {
    const char* sentence = "Find every hidden object to earn a star";
    Vec2 line = text_.measure(sentence, {.pixelSize = 20});
    Vec2 wrapped = text_.measure(sentence, {.pixelSize = 20, .wrapWidthPixels = 120});
    // Guards the test itself: the sentence must be too wide for one line of 120 pixels, or
    // wrapping would prove nothing.
    EXPECT_GT(line.x, 120);
    EXPECT_LE(wrapped.x, 120);
    EXPECT_GE(wrapped.y, 3 * line.y);
}

TEST_F(TextRendererTest, MissingFontLogsOnceAndDrawsNothing) {
    std::vector<std::string> warnings;
    int sink = Log::addSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    text_.setLatinFont("/nonexistent/latin.ttf");
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(text_.render("Play", {.pixelSize = 20})->isEmpty());
    EXPECT_TRUE(text_.render("Play", {.pixelSize = 30})->isEmpty());
    // Removed before the ASSERT, which returns on failure and would leave a sink that refers to
    // the local vector.
    Log::removeSink(sink);
    // Four renders at two sizes give one warning, so the report is per font and not per call or
    // size.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("TEXT: ", 0), 0u);
    EXPECT_TRUE(text_.render("", {.pixelSize = 20})->isEmpty());
}

struct PlaceCase {
    HorizontalAlign h;
    VerticalAlign v;
    Vec2 expected;
};

TEST(TextPlacementTest, AlignsInsideTheRect) {
    const Rect rect{100, 200, 300, 100};
    // For a 50 x 20 box, y grows upwards: Top is 200 + 100 - 20 = 280 and Bottom is 200. Centre is
    // 100 + (300 - 50) / 2 = 225, Middle is 200 + (100 - 20) / 2 = 240, and Right is 100 + 300 -
    // 50 = 350.
    const PlaceCase cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, {100, 280}},
        {HorizontalAlign::Centre, VerticalAlign::Middle, {225, 240}},
        {HorizontalAlign::Right, VerticalAlign::Bottom, {350, 200}},
    };
    for (const PlaceCase& c : cases) {
        Rect r = TextRenderer::place({50, 20}, rect, c.h, c.v);
        EXPECT_EQ(Vec2(r.x, r.y), c.expected);
        EXPECT_EQ(Vec2(r.width, r.height), Vec2(50, 20));
    }
    // An odd leftover would land on a half pixel, 100 + (300 - 51) / 2 = 224.5; the result must be
    // the whole pixel 225.
    EXPECT_EQ(TextRenderer::place({51, 21}, rect, HorizontalAlign::Centre, VerticalAlign::Middle).x, 225);
}

} // namespace
