// Each stored comfort switch, turned on and off as the settings popup does, reaches what it changes in a
// level on screen and in the main menu.
#include "level/LevelFixture.h"

#include "core/ColourSafeImage.h"
#include "core/ComfortSettings.h"
#include "core/SettingKeys.h"
#include "level/ErrorMark.h"
#include "level/Magnifier.h"
#include "level/ScanItem.h"
#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"
#include "platform/tween/MotionPolicy.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/Text.h"
#include "scenes/MainMenuScene.h"
#include "tutorial/Focus.h"

#include <cmath>
#include <functional>

using namespace engine;
using leveltest::LevelTest;

namespace {

// Runs the comfort switches against a playing level. They are stored and act on global state, so
// TearDown turns every option off while the level still exists, and only then lets the base class
// take it down.
class ComfortSettingsTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        skipLevelGuides();
        // Reads the switches again after the base set-up, so that what is in memory agrees with
        // the store this test starts from.
        ComfortSettings::refresh();
    }
    void TearDown() override {
        for (auto option : ComfortSettings::options)
            ComfortSettings::set(option, false);
        LevelTest::TearDown();
    }
    Node* level(const char* path) { return engine().findNode(std::string("GameCanvas/Game1UI/") + path); }
    // Compares sprites by identity, which relies on the cache giving the same sprite for the same
    // path. A null node or one without an Image gives false, and the test for a set sprite keeps
    // an empty image from matching a path that failed to load.
    static bool shows(const Node* n, const char* sprite) {
        const auto* image = n ? n->getComponent<Image>() : nullptr;
        return image && image->sprite() && image->sprite() == SpriteCache::load(sprite);
    }
};

TEST_F(ComfortSettingsTest, EachStoredSwitchReachesWhatItChanges) {
    serveLevels({{"g1-c", leveltest::levelFile(leveltest::spreadItems(6))}});
    GameController* session = play();
    ASSERT_TRUE(session && session->isPlayable());
    // The menu stands on a canvas of its own beside the level, because the left-handed case looks
    // at buttons of both.
    Node* menuCanvas = Node::createUi("MenuCanvas");
    menuCanvas->addComponent<Canvas>();
    MainMenuScene::registerWith(engine());
    Node* menu = engine().instantiate(MainMenuScene::mainMenuPath, menuCanvas);
    ASSERT_NE(menu, nullptr);
    // Needs at least one circle in Focus. The ring and the fill are kept as raw pointers through
    // all cases, so switching an option must change these nodes and not replace them.
    Node* ring = session->focus->getComponent<Focus>()->circles.front().get();
    Node* fill = &session->fillImage->node();
    auto* magnifier = session->node().getComponent<Magnifier>();
    ASSERT_NE(magnifier, nullptr);

    // A mark of a wrong tap and a scan glow as the level makes them.
    auto made = [&](const char* path) { return engine().instantiate(path, session->pivot.get()); };
    // Follows the mark's z angle for 20 frames and calls it shaking when the largest swing exceeds
    // 1. The frame runs in the loop's step, so the first reading is taken before any frame has
    // passed.
    auto markShakes = [&] {
        Node* mark = made(LevelScene::errorTemplate);
        mark->getComponent<ErrorMark>()->show();
        float swing = 0;
        for (int i = 0; i < 20; ++i, frames())
            swing = std::max(swing, std::fabs(mark->localEulerAngles().z));
        return swing > 1.0f;
    };
    auto looksSafe = [&](Node* n, const char* sprite) { return shows(n, sprite); };
    // The magnifier shows for a finger held on the empty map, and lets it go.
    auto holdShowsLoupe = [&] {
        // The finger stays down a tenth of a second longer than holdSeconds, so that the hold
        // counts. The result is true only if the loupe showed during the hold and was gone two
        // frames after the release.
        const Vec2 at{360, 1000};
        Input::pointerDown(0, at);
        runFor(Magnifier::holdSeconds + 0.1);
        const bool shown = magnifier->showing() && magnifier->loupe->activeSelf();
        Input::pointerUp(0, at);
        frames(2);
        return shown && !magnifier->showing();
    };

    // The probe runs four times for each row: off, on, off again, and on through a refresh. It
    // must therefore answer from the present state and work repeatedly.
    const struct Case {
        ComfortSettings::Option option;
        const char* key;
        std::function<bool()> applied; // what the switch changes, as seen from outside
    } cases[] = {
        {ComfortSettings::Option::LargeText, "largeText_on",
         [] { return Text::sizeScale() == ComfortSettings::largeTextScale; }},
        {ComfortSettings::Option::ColourSafe, "colourSafe_on",
         [&] {
             // Mark and glow are made on every call and show the look new nodes get, while the
             // ring and the fill belong to the running level and have to change in place.
             Node* mark = made(LevelScene::errorTemplate);
             Node* glow = made("Game/ScanHighlight");
             // A find's spotlight: with the safe looks its rings mark the item too.
             session->MaskHilightItem(session->firstRemainingItem());
             frames();
             // Two results are needed because a half-switched state would otherwise pass as off.
             // With a colour-safe mark but the plain fill, both are false and the check below
             // fails.
             const bool all = looksSafe(mark, "UI/wrong_mark_cvd") &&
                              looksSafe(glow, "UI/scan_highlight_cvd") && ring->activeInHierarchy() &&
                              looksSafe(ring, "UI/tutor_highlight_cvd") &&
                              looksSafe(fill, "UI/progress_fill_cvd") && fill->find("Marker")->activeSelf();
             const bool none = looksSafe(mark, "UI/wrong_mark") && looksSafe(glow, "UI/scan_highlight") &&
                               !ring->activeInHierarchy() && looksSafe(fill, "UI/progress_fill") &&
                               !fill->find("Marker")->activeSelf();
             // Puts the spotlight away and removes the two nodes, so that the next call finds the
             // ring unlit again.
             session->HideFocus();
             mark->destroy();
             glow->destroy();
             EXPECT_TRUE(all || none) << "every highlight takes the same look";
             return all;
         }},
        {ComfortSettings::Option::ReducedMotion, "reducedMotion_on",
         [&] { return MotionPolicy::reduced() && !markShakes(); }},
        {ComfortSettings::Option::LeftHanded, "leftHanded_on",
         [&] {
             // A button anchored to the left edge, x 0, lies inside the screen with a positive
             // offset; one anchored to the right edge, x 1, needs a negative offset.
             auto onLeft = [](const Node* n) { return n->anchorMin().x == 0 && n->anchoredPosition().x > 0; };
             auto onRight = [](const Node* n) {
                 return n->anchorMin().x == 1 && n->anchoredPosition().x < 0;
             };
             Node *find = level("FindBtn"), *scan = level("ScanBtn");
             Node *play = menu->find("IconPanel/PlayButton"), *task = menu->find("IconPanel/TaskButton");
             // The task button is expected on the right when play is on the left, so the menu
             // swaps sides instead of moving everything over.
             return onLeft(find) && onLeft(scan) && onLeft(play) && onRight(task);
         }},
        {ComfortSettings::Option::Magnifier, "magnifier_on", holdShowsLoupe},
    };
    // An option added without a row here stops the build.
    static_assert(std::size(cases) == ComfortSettings::options.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(c.applied()) << "off until the player turns it on";
        ComfortSettings::set(c.option, true);
        EXPECT_EQ(Settings::current().get(SettingKey<int>{c.key, 0}), 1) << "stored under its key";
        frames();
        EXPECT_TRUE(c.applied()) << "on at once";
        ComfortSettings::set(c.option, false);
        frames();
        EXPECT_FALSE(c.applied()) << "and off again";
        // A value written by someone else (a script, an older build) is picked up by the next refresh.
        Settings::current().set(SettingKey<int>{c.key, 0}, 1);
        // The write above went past ComfortSettings, so this call has to bring the change in. No
        // frame is run between it and the probe.
        ComfortSettings::refresh();
        EXPECT_TRUE(c.applied()) << "written from outside";
        ComfortSettings::set(c.option, false);
    }
}

} // namespace
