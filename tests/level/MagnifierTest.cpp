// The level's loupe: a long press on the map shows it above the finger, it follows the finger, and the
// finger lifted over an item collects nothing.
#include "LevelFixture.h"

#include "core/ComfortSettings.h"
#include "core/SettingKeys.h"
#include "level/Chip.h"
#include "level/Magnifier.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Loupe.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

class MagnifierTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        skipLevelGuides();
        serveLevels({{"g1-m", leveltest::levelFile(leveltest::spreadItems(6))}});
        session_ = play();
        ASSERT_TRUE(session_ && session_->isPlayable());
        magnifier_ = session_->node().getComponent<Magnifier>();
        ASSERT_NE(magnifier_, nullptr);
    }
    void TearDown() override {
        ComfortSettings::set(ComfortSettings::Option::Magnifier, false);
        LevelTest::TearDown();
    }
    // Holds a finger at p past the long press, moves it to q, and lifts it there.
    void holdMoveRelease(Vec2 p, Vec2 q) {
        Input::pointerDown(0, p);
        runFor(Magnifier::holdSeconds + 0.1);
        Input::pointerMove(0, q);
        frames(2);
        Input::pointerUp(0, q);
        frames(2);
    }

    GameController* session_ = nullptr;
    Magnifier* magnifier_ = nullptr;
};

TEST_F(MagnifierTest, TheLoupeShowsAboveTheFingerAndFollowsIt) {
    ComfortSettings::set(ComfortSettings::Option::Magnifier, true);
    Node* loupe = magnifier_->loupe.get();
    const Vec2 at{360, 900};
    Input::pointerDown(0, at);
    runFor(Magnifier::holdSeconds - 0.1);
    EXPECT_FALSE(magnifier_->showing()) << "not before the hold is long";
    runFor(0.2);
    ASSERT_TRUE(magnifier_->showing());
    ASSERT_TRUE(loupe->activeInHierarchy());
    auto* lens = loupe->getComponent<Loupe>();
    EXPECT_EQ(lens->zoom, 2.0f) << "twice what the screen shows";
    EXPECT_EQ(lens->focusScreen, at);
    // 720 px wide: 0.5 px per canvas unit, (0, 0) at the screen's centre.
    const float fingerY = (at.y - 640) * 2;
    EXPECT_NEAR(loupe->anchoredPosition().y, fingerY + Magnifier::gapAboveFinger + Magnifier::diameter / 2,
                0.5f)
        << "its rim clear above the finger";
    const Vec2 moved{200, 700};
    Input::pointerMove(0, moved);
    frames();
    EXPECT_EQ(lens->focusScreen, moved) << "it follows the finger";
    EXPECT_NEAR(loupe->anchoredPosition().x, (200 - 360) * 2, 0.5f);
    Input::pointerUp(0, moved);
    frames();
    EXPECT_FALSE(magnifier_->showing());
    EXPECT_FALSE(loupe->activeSelf());
    EXPECT_EQ(session_->errorCount, 0) << "a finger lifted off the loupe is no wrong tap";
}

TEST_F(MagnifierTest, ReleasingOverAnItemAfterTheLoupeCollectsNothing) {
    Node* item = session_->firstRemainingItem();
    const Vec2 over = item->getComponent<Chip>()->screenCentre();
    // Without the switch a long press on an item still collects it, as it always did.
    holdMoveRelease(over, over);
    EXPECT_FALSE(magnifier_->showing());
    runFor(1.2);
    EXPECT_EQ(session_->curFindCount, 1);

    ComfortSettings::set(ComfortSettings::Option::Magnifier, true);
    item = session_->firstRemainingItem();
    const Vec2 next = item->getComponent<Chip>()->screenCentre();
    holdMoveRelease(next, next);
    holdMoveRelease({360, 1000}, next); // a hold elsewhere that ends over the item
    runFor(1.2);
    EXPECT_EQ(session_->curFindCount, 1) << "neither release collects";
    EXPECT_EQ(session_->errorCount, 0);
    // A plain tap still does.
    tapAt(next);
    runFor(1.2);
    EXPECT_EQ(session_->curFindCount, 2);
}

TEST_F(MagnifierTest, NoLoupeForAPanOrAPinch) {
    ComfortSettings::set(ComfortSettings::Option::Magnifier, true);
    Input::pointerDown(0, {360, 1000});
    for (int i = 1; i <= 10; ++i) {
        Input::pointerMove(0, {360.0f + 12.0f * float(i), 1000});
        frames();
    }
    runFor(Magnifier::holdSeconds);
    EXPECT_FALSE(magnifier_->showing()) << "a finger that pans";
    Input::pointerUp(0, {480, 1000});
    frames();
    Input::pointerDown(1, {300, 1000});
    Input::pointerDown(2, {420, 1000});
    runFor(Magnifier::holdSeconds + 0.1);
    EXPECT_FALSE(magnifier_->showing()) << "two fingers";
    Input::pointerUp(1, {300, 1000});
    Input::pointerUp(2, {420, 1000});
    frames();
}

// Above the finger where there is room; near the top edge beside it, away from the nearer side; always
// inside the frame.
TEST(MagnifierPlaceTest, AboveTheFingerOrBesideItInsideTheFrame) {
    const float r = Magnifier::diameter / 2, gap = Magnifier::gapAboveFinger;
    const Vec2 half{720, 1280};
    const struct {
        Vec2 finger, centre;
    } cases[] = {
        {{0, 0}, {0, gap + r}},
        {{-700, 0}, {-720 + r, gap + r}},
        {{0, 1200}, {r + gap, 1280 - r}},
        {{400, 1200}, {400 - r - gap, 1280 - r}},
        {{-600, 1200}, {-600 + r + gap, 1280 - r}},
    };
    for (const auto& c : cases) {
        const Vec2 at = Magnifier::placeFor(c.finger, half);
        EXPECT_NEAR(at.x, c.centre.x, 1e-3f) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(at.y, c.centre.y, 1e-3f) << c.finger.x << "," << c.finger.y;
    }
}

} // namespace
