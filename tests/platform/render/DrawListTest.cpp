/*
 * Checks how a draw list drops commands hidden by a later one that fills the whole screen.
 * Commands are queued in drawing order, dropCovered cuts away what lies under a full cover, and
 * the outcome is read from the list itself and from pixels of an offscreen device. Textures of
 * dropped commands stay listed in hiddenTextures, from which uploadAhead can upload them although
 * they are not drawn. The order is to fill the list, call dropCovered, upload ahead, then draw a
 * frame.
 */
#include "platform/render/DrawList.h"

#include "RenderFixtures.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace rendertest;

namespace {

// Unequal sides make a swap of width and height change which draws cover.
constexpr float screenWidth = 60, screenHeight = 40;

TEST(DrawListTest, OnlyAnOpaqueUnturnedDrawOverTheWholeScreenCovers) {
    auto opaque = makeTexture(2, 1, {red, blue});
    // One texel at alpha 254, a single step below opaque, is enough to stop the whole picture from
    // covering.
    auto seeThrough = makeTexture(2, 1, {red, SDL_Color{0, 0, 255, 254}});
    const Rect screen{0, 0, screenWidth, screenHeight};
    // The right edge is -0.4 + 60.8 = 60.4 and the top edge 40.4, which round to 60 and 40; the
    // left and bottom edges round to 0.
    const Affine2 whole = DrawList::rectTransform({-0.4f, -0.4f, 60.8f, 40.8f}); // rounds onto the screen
    struct Case {
        const char* name;
        bool covers;
        std::function<void(DrawList&)> add;
    } cases[] = {
        {"opaque solid", true, [&](DrawList& l) { l.addQuad(nullptr, whole, Color::rgba8(40, 36, 44)); }},
        {"opaque picture", true, [&](DrawList& l) { l.addQuad(opaque, whole); }},
        {"tinted opaque picture", true,
         [&](DrawList& l) {
             l.addQuad(opaque, whole, {0.5f, 0.5f, 0.5f, 1});
         }},
        {"mirrored", true,
         [&](DrawList& l) {
             // Maps x to 60 - 60x, so the picture's left edge lands on 60 and its right edge on 0:
             // a mirrored quad still fills the screen.
             l.addQuad(opaque, {-60, 0, 0, 40, 60, 0});
         }},
        {"larger than the screen", true,
         [&](DrawList& l) {
             l.addRect({-100, -100, 300, 300}, Color::white());
         }},
        {"clip holding the screen", true,
         [&](DrawList& l) {
             // This clip runs from -1 to 61 and 41, so it cuts nothing off the screen. A clip
             // spoils a cover only where it reaches inside the screen.
             l.addRect(screen, Color::white()).withClip({-1, -1, 62, 42});
         }},
        {"one pixel short", false,
         [&](DrawList& l) {
             // Spans x from 1 to 60 and leaves column 0 showing what is below.
             l.addRect({1, 0, 59, 40}, Color::white());
         }},
        {"clipped to a part", false,
         [&](DrawList& l) {
             l.addRect(screen, Color::white()).withClip({0, 0, 30, 40});
         }},
        {"translucent colour", false,
         [&](DrawList& l) {
             l.addRect(screen, Color{1, 1, 1, 0.99f});
         }},
        {"picture with a translucent texel", false, [&](DrawList& l) { l.addQuad(seeThrough, whole); }},
        {"additive", false,
         [&](DrawList& l) { l.addRect(screen, Color::white()).withBlend(BlendMode::Additive); }},
        {"turned", false,
         [&](DrawList& l) {
             l.addQuad(nullptr, Affine2::trs({30, 20}, 1, {200, 200}), Color::white());
         }},
        {"partly filled", false,
         [&](DrawList& l) { l.addRect(screen, Color::white()).withHorizontalFill(0.99f); }},
        {"fully filled", true, [&](DrawList& l) { l.addRect(screen, Color::white()).withVerticalFill(1); }},
        {"radial", false, [&](DrawList& l) { l.addRect(screen, Color::white()).withRadialFill(1); }},
        {"swaying", false, [&](DrawList& l) { l.addRect(screen, Color::white()).withWindSway(0, 1, 2); }},
        {"overlay", false, [&](DrawList& l) { l.addOverlay(screen, {}, Color::white()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        // The candidate has to land at index 1, between a small quad below and a small one above.
        // Neither of those can cover the screen, so the result depends on the candidate alone.
        list.addRect({0, 0, 10, 10}, Color::white());
        c.add(list);
        list.addRect({5, 5, 10, 10}, Color{0, 0, 0, 0.5f});
        EXPECT_EQ(list.commands()[1].covers(screen), c.covers);
        EXPECT_EQ(list.dropCovered(screenWidth, screenHeight), c.covers);
        // With a cover only the command at index 0 goes, 3 - 1 = 2; without one the list keeps its
        // three commands.
        EXPECT_EQ(list.size(), c.covers ? 2u : 3u) << "what is under the cover goes, what is over it stays";
    }
}

// Full covers sit at index 1 and index 3. Cutting at the later one leaves commands 3, 4 and 5, so
// the trimmed list starts with the opaque picture.
TEST(DrawListTest, TheLastCoverWinsAndTheFrameIsTheSame) {
    auto device = RenderDevice::createOffscreen(int(screenWidth), int(screenHeight));
    ASSERT_NE(device, nullptr);
    auto opaque = makeTexture(2, 1, {red, blue}, 8);
    DrawList list;
    list.addRect({0, 0, 30, 40}, Color::white());
    list.addRect({0, 0, screenWidth, screenHeight}, Color::rgba8(0, 128, 0));
    list.addRect({10, 10, 20, 20}, Color{1, 0, 0, 0.5f});
    list.addQuad(opaque, DrawList::rectTransform({0, 0, screenWidth, screenHeight}));
    list.addRect({20, 5, 20, 20}, Color{1, 1, 0, 0.5f});
    list.addQuad(opaque, DrawList::rectTransform({5, 5, 10, 10}), Color{1, 1, 1, 0.5f});

    auto frame = [&](const DrawList& l, bool clear) {
        device->beginFrame(Color{0.2f, 0.2f, 0.2f, 1}, clear);
        // The pixels are collected after execute and before endFrame, row by row from the bottom,
        // so two frames can be compared index by index.
        device->execute(l);
        std::vector<SDL_Color> pixels;
        for (int y = 0; y < int(screenHeight); ++y)
            for (int x = 0; x < int(screenWidth); ++x)
                pixels.push_back(device->readPixel(x, y));
        device->endFrame();
        return pixels;
    };
    auto whole = frame(list, true);
    DrawList trimmed = list;
    ASSERT_TRUE(trimmed.dropCovered(screenWidth, screenHeight));
    ASSERT_EQ(trimmed.size(), 3u);
    EXPECT_EQ(trimmed.commands()[0].texture, opaque);
    // The clear can be left out because the opaque cover now at the front of the list overwrites
    // the whole screen.
    auto drawn = frame(trimmed, false);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // Compared without tolerance: dropping hidden commands must not change a colour by even
        // one step.
        ASSERT_EQ(drawn[i].r, whole[i].r) << i;
        ASSERT_EQ(drawn[i].g, whole[i].g) << i;
        ASSERT_EQ(drawn[i].b, whole[i].b) << i;
    }
    EXPECT_EQ(device->frameStats().draws, 3) << "no clear";

    DrawList none;
    none.addRect({0, 0, 30, 40}, Color::white());
    // With no cover the call returns false and leaves the list alone, so the result also tells a
    // caller whether the frame still needs its clear.
    EXPECT_FALSE(none.dropCovered(screenWidth, screenHeight));
    EXPECT_EQ(none.size(), 1u);
}

TEST(DrawListTest, WhatACoverHidesIsListedAndUploadedAheadWithinItsBudget) {
    auto device = RenderDevice::createOffscreen(int(screenWidth), int(screenHeight));
    ASSERT_NE(device, nullptr);
    auto first = makeTexture(2, 1, {red, blue}, 8);
    auto second = makeTexture(1, 1, {blue}, 8);
    auto cover = makeTexture(1, 1, {red}, 8);
    DrawList list;
    list.addQuad(first, DrawList::rectTransform({0, 0, 10, 10}));
    list.addRect({0, 0, 30, 40}, Color::white());
    list.addQuad(second, DrawList::rectTransform({5, 5, 10, 10}));
    list.addQuad(cover, DrawList::rectTransform({0, 0, screenWidth, screenHeight}));
    // The same picture is drawn under the cover and over it. It counts as hidden because of the
    // lower draw.
    list.addQuad(second, DrawList::rectTransform({5, 5, 10, 10}), Color{1, 1, 1, 0.5f});
    ASSERT_TRUE(list.dropCovered(screenWidth, screenHeight));
    ASSERT_EQ(list.hiddenTextures().size(), 2u) << "pictures only, the cover and what is over it not";
    EXPECT_EQ(list.hiddenTextures()[0], first);
    EXPECT_EQ(list.hiddenTextures()[1], second);

    // The software device lends an uploaded picture its pixels: the picture then reads them there.
    const void* before = first->pixels()->pixels;
    // Uploading ahead happens outside beginFrame and endFrame, before the frame that draws the
    // list.
    device->uploadAhead(list.hiddenTextures(), 0);
    EXPECT_EQ(first->pixels()->pixels, before) << "no budget, no upload";
    device->uploadAhead(list.hiddenTextures(), 1000);
    EXPECT_NE(first->pixels()->pixels, before);
    // No earlier pointer was kept for this picture, so only the presence of its pixels is checked.
    EXPECT_NE(second->pixels()->pixels, nullptr);
    device->beginFrame(Color{0, 0, 0, 1});
    device->execute(list);
    // The translucent picture above starts at (5, 5), so this corner shows the cover alone.
    SDL_Color c = device->readPixel(0, 0);
    EXPECT_EQ(c.r, 255) << "the cover still draws as before";
    device->endFrame();

    // Clearing must empty the hidden list together with the commands, or pictures of a past frame
    // would still be offered for upload.
    list.clear();
    EXPECT_TRUE(list.hiddenTextures().empty());
}

} // namespace
