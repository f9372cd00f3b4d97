// The scan sweep over a real level: which items it chooses, when it reaches them, and their highlights.
#include "HintFixture.h"

#include "level/Chip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace engine;

namespace {

// Works on the scan bar of a hint session. The tests read two lists of ScanItem: randomFindedChip,
// the items chosen for a sweep, and highLights, pairs of an item name and the glow made for it
// when the bar arrives.
class ScanItemTest : public leveltest::HintTest {
protected:
    ScanItem* bar(GameController* s) { return s->scanBar->getComponent<ScanItem>(); }
    static std::vector<std::string> names(const ScanItem::Items& items) {
        std::vector<std::string> out;
        for (const auto& [name, item] : items)
            out.push_back(name);
        return out;
    }
    // The sweep runs 1 / 0.35 s; detection ends within it.
    void sweep() { runFor(1.0 / ScanItem::sweepRate + 0.1); }
    // Counts handles that still point to a node instead of taking the list's size, because a glow
    // can be gone while its name is still listed.
    int liveHighlights(ScanItem* scan) {
        int n = 0;
        for (const auto& [name, glow] : scan->highLights)
            n += glow ? 1 : 0;
        return n;
    }
};

TEST_F(ScanItemTest, ChoosesUpToFourNewItemsAndKeepsEarlierChoices) {
    // Each press adds at most four items that were not chosen before. With 9 items that gives 4,
    // then 8; with 5 it gives 4, then the one left over; with 3 the second press finds nothing
    // new.
    struct Case {
        int items, first, second;
    } cases[] = {{1, 1, 1}, {3, 3, 3}, {4, 4, 4}, {5, 4, 5}, {9, 4, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        GameController* s = playHints(c.items);
        ASSERT_TRUE(s && s->isPlayable());
        ScanItem* scan = bar(s);
        // More than a question: a true result has already filled randomFindedChip and set the bar
        // moving, so it must be called once per sweep.
        ASSERT_TRUE(s->canClickScanBtn());
        const auto first = names(scan->randomFindedChip);
        EXPECT_EQ(int(first.size()), c.first);
        EXPECT_EQ(int(std::set<std::string>(first.begin(), first.end()).size()), c.first) << "no name twice";
        sweep();
        EXPECT_TRUE(scan->foudAll);
        EXPECT_EQ(liveHighlights(scan), c.first);

        ASSERT_TRUE(s->canClickScanBtn());
        const auto second = names(scan->randomFindedChip);
        EXPECT_EQ(int(second.size()), c.second);
        // This form of std::equal reads as many elements of second as first has, so second must
        // not be shorter; no row of the table expects it to be.
        EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin())) << "earlier choices stay first";
        sweep();
        EXPECT_EQ(liveHighlights(scan), c.second) << "an item already reached is not highlighted twice";
        // The next row needs a level with another number of items. s and scan belong to this scene
        // and must not be used after it is unloaded.
        engine().unloadScene(LevelScene::name);
        frames(2);
    }
}

TEST_F(ScanItemTest, SweepTakesItsTimeInPhysicsStepsAndThenGlows) {
    GameController* s = playHints(3);
    ASSERT_TRUE(s && s->isPlayable());
    ScanItem* scan = bar(s);
    ASSERT_TRUE(s->canClickScanBtn());
    // 1 / 0.35 is about 2.857 s, so the bar is still moving at 2.8 s and has arrived by 2.9 s.
    runFor(2.8);
    EXPECT_TRUE(scan->move);
    runFor(0.1);
    EXPECT_FALSE(scan->move);
    EXPECT_NEAR(scan->node().anchoredPosition().y, scan->targetPos.y, 1e-3f);

    // Each item pops back to its size; its highlight is 1.7 times its side, or 200 on screen.
    Node* item = s->firstRemainingItem();
    EXPECT_NEAR(item->size().x, 200, 1e-3f);
    Node* glow = scan->highLights.front().second.get();
    // For an item of 200 the first term is 340. The second takes over once the map is scaled below
    // 200 / 340, about 0.59: at a scale of 0.5 it gives 400, which is 200 again after scaling.
    const float side = std::max(1.7f * 200, 200 / s->pivot->localScale().x);
    EXPECT_NEAR(glow->size().x, side, 1e-2f);
    EXPECT_NEAR(glow->child(0)->size().x, 0.67f * side, 1e-2f);
    Node* lit = nullptr;
    // Looks the item up by name, so the test does not depend on activeChips and highLights sharing
    // an order.
    for (const auto& [name, n] : s->activeChips)
        if (name == scan->highLights.front().first) lit = n.get();
    ASSERT_NE(lit, nullptr);
    // Later siblings are drawn over earlier ones, so the glow has to sit at the index directly
    // before its item.
    EXPECT_EQ(glow->parent()->child(size_t(glow->siblingIndex() + 1)), lit) << "drawn just beneath its item";
    runFor(0.7);
    EXPECT_LT(glow->getComponent<Image>()->color().a, 0.99f) << "the idle glow fades";
}

TEST_F(ScanItemTest, CollectingAHighlightedItemEndsItsGlowAndAChosenUnreachedOneStaysChosen) {
    GameController* s = playHints(3);
    ASSERT_TRUE(s && s->isPlayable());
    ScanItem* scan = bar(s);
    ASSERT_TRUE(s->canClickScanBtn());
    // Collected before the bar gets to it: still chosen.
    Node* early = s->allFIndItems[0].get();
    // Tapped right after the sweep starts, with no time for the bar to arrive.
    tapAt(early->getComponent<Chip>()->screenCentre());
    EXPECT_EQ(scan->randomFindedChip.size(), 3u);
    sweep();

    Node* item = s->firstRemainingItem();
    // A handle turns false when its node is destroyed, so it can still be asked after the glow is
    // gone, where a plain pointer would dangle.
    Handle<Node> glow;
    for (const auto& [name, g] : scan->highLights)
        if (name == item->name()) glow = g;
    ASSERT_TRUE(glow);
    tapAt(item->getComponent<Chip>()->screenCentre());
    // Down from 3 to 2: collecting an item the bar has reached takes it out of the choices, unlike
    // the early one above, which still counts.
    EXPECT_EQ(scan->randomFindedChip.size(), 2u);
    runFor(0.15);
    EXPECT_FALSE(glow) << "the highlight leaves within 0.1 s";
}

TEST_F(ScanItemTest, TheSweepSoundFollowsTheSoundSwitch) {
    struct Case {
        int stored; // -1: never written
        float volume;
    } cases[] = {{-1, 1.0f}, {1, 1.0f}, {0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Clears what the previous row stored; otherwise the row for a key never written would
        // depend on what ran before it.
        Settings::current().deleteKey(SettingKeys::Sound_on);
        if (c.stored >= 0) Settings::current().set(SettingKeys::Sound_on, c.stored);
        GameController* s = playHints(3);
        ASSERT_TRUE(s && s->isPlayable());
        ScanItem* scan = bar(s);
        for (const auto& source : scan->getSounds) {
            ASSERT_TRUE(source->clip() && !source->clip()->isEmpty()) << "the highlight sound is found";
            // A volume that no row expects, so both the 1 and the 0 checked below must have been
            // set by the sweep.
            source->setVolume(0.5f);
        }
        ASSERT_TRUE(s->canClickScanBtn());
        sweep();
        // Asserted rather than expected, because soundIndex bounds the loop that indexes
        // getSounds.
        ASSERT_EQ(scan->soundIndex, 3) << "one sound per reached item";
        for (int i = 0; i < scan->soundIndex; ++i)
            EXPECT_EQ(scan->getSounds[size_t(i)]->volume(), c.volume);
        engine().unloadScene(LevelScene::name);
        frames(2);
    }
}

} // namespace

namespace {

// The glow on its own over a flat map of each colour, drawn as the game draws it: some of its pixels stand
// well apart from the map around it, whether the map is light, dark or of the glow's own hue.
TEST_F(ScanItemTest, TheGlowStandsOutOnLightDarkAndColouredMaps) {
    // The level is played only to learn the name of the glow's template, which is copied out
    // before the scene and its scan bar go away.
    GameController* s = playHints(2);
    ASSERT_TRUE(s && s->isPlayable());
    const std::string glowTemplate = bar(s)->hilightTemplate;
    engine().unloadScene(LevelScene::name);
    frames(2);
    auto device = RenderDevice::createOffscreen(720, 1280);
    ASSERT_TRUE(device);
    SceneRenderer renderer;
    Node* canvasNode = Node::createUi("Canvas");
    canvasNode->addComponent<Canvas>()->layout();
    // Created before the glow, and so drawn beneath it.
    Node* map = Node::createUi("Map", canvasNode);
    map->stretchToParent();
    auto* ground = map->addComponent<Image>();
    Node* glow = engine().instantiate(glowTemplate, canvasNode);
    ASSERT_NE(glow, nullptr);
    glow->setSize({400, 400});
    // 268 is 0.67 of 400, the proportion that the sweep gives the inner image.
    glow->child(0)->setSize({268, 268});
    // The Rec. 709 weights, applied to the stored 0 to 255 values, so the result lies in the same
    // range and green counts most.
    auto luminance = [](SDL_Color c) {
        return 0.2126f * float(c.r) + 0.7152f * float(c.g) + 0.0722f * float(c.b);
    };
    const Color maps[] = {Color::rgba8(238, 226, 206), Color::rgba8(150, 120, 90), Color::rgba8(40, 36, 44),
                          Color::rgba8(79, 209, 165), Color::rgba8(255, 220, 120)};
    for (const Color& colour : maps) {
        SCOPED_TRACE(::testing::Message() << colour.r << " " << colour.g << " " << colour.b);
        ground->setColor(colour);
        renderer.render(*device, 0);
        // Near the left edge at mid-height, well outside the glow, so this is the bare map colour.
        const float around = luminance(device->readPixel(20, 640));
        float apart = 0;
        // At 0.5 px per canvas unit the glow is 200 px wide and covers x from 260 to 460. The scan
        // runs from 250 to 470, and the pixel that differs most decides.
        for (int x = 360 - 110; x <= 360 + 110; ++x)
            apart = std::max(apart, std::fabs(luminance(device->readPixel(x, 640)) - around));
        EXPECT_GT(apart, 90.0f) << "the glow vanishes into this map";
    }
}

} // namespace
