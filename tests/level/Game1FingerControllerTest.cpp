#include "LevelFixture.h"

#include "level/Game1FingerController.h"
#include "level/ErrorMark.h"
#include "platform/ui/Canvas.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

// 720 x 1280 pixels: s = 0.5, so the screen is 1440 x 2560 canvas units; the notch top bar is 330.
class Game1FingerControllerTest : public LevelTest {
protected:
    Game1FingerController* fingersAt(float zoom) {
        Node* n = Node::create("Fingers");
        auto* f = n->addComponent<Game1FingerController>();
        f->canvasScaler = 0.5f;
        f->mapWidth = 4000;
        f->curZoomFactor = zoom;
        return f;
    }
};

TEST_F(Game1FingerControllerTest, ClampPositionKeepsTheMapEdgesOnTheBars) {
    struct Case {
        float zoom;
        Vec2 in, out;
    };
    const Case cases[] = {
        {0.36f, {0, 0}, {0, 0}},         // the map as wide as the screen: rest
        {0.36f, {0, 250}, {0, 0}},       // released 250 up: its bottom goes back to the bottom limit
        {0.36f, {300, 0}, {0, 0}},       // left edge inside: back to the left
        {0.36f, {-300, 0}, {0, 0}},      // right edge inside: back to the right
        {0.72f, {500, 0}, {500, 0}},     // zoomed in, inside the bounds: unchanged
        {0.72f, {-800, 0}, {-720, 0}},   // right edge left of the screen's right edge
        {0.72f, {800, 0}, {720, 0}},     // left edge right of the screen's left edge
        {0.72f, {0, 600}, {0, 560}},     // bottom edge above the item bar (-880)
        {0.72f, {0, -600}, {0, -490}},   // top edge below the top bar (950)
    };
    for (const auto& c : cases) {
        Game1FingerController* f = fingersAt(c.zoom);
        Vec2 got = f->ClampPosition(c.in);
        EXPECT_NEAR(got.x, c.out.x, 0.01) << c.zoom << " " << c.in.x << "," << c.in.y;
        EXPECT_NEAR(got.y, c.out.y, 0.01) << c.zoom << " " << c.in.x << "," << c.in.y;
        f->node().destroyImmediate();
    }
}

TEST_F(Game1FingerControllerTest, RectContainsTakesLowerEdgesInAndUpperEdgesOut) {
    const Rect area{0, 0, 10, 10};
    EXPECT_TRUE(Game1FingerController::RectContains(area, {0, 0, 9.9f, 9.9f}));
    EXPECT_FALSE(Game1FingerController::RectContains(area, {0, 0, 10, 5}));
    EXPECT_FALSE(Game1FingerController::RectContains(area, {-0.1f, 2, 3, 3}));
    EXPECT_FALSE(Game1FingerController::RectContains(area, {2, 8, 3, 3}));
}

// The play area in world units must be what the player sees between the bars, wherever the camera
// is and whatever its size: an item is inside exactly when its picture on screen lies between the
// screen's sides, above the item bar (400 units = 200 px) and below the top bar (330 units = 165 px).
TEST_F(Game1FingerControllerTest, PlayAreaIsWhatTheScreenShowsBetweenTheBars) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(3))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    Game1FingerController* f = s->fingerController.get();
    Canvas* canvas = s->canvas.get();
    Node* probe = Node::createUi("probe", s->pivot.get(), {200, 200});
    struct View {
        float ortho;
        Vec3 at;
    };
    for (const View& view : {View{6.4f, {0, 0, -10}}, View{3.0f, {5, -2, -10}}}) {
        camera_->orthographicSize = view.ortho;
        camera_->node().setPosition(view.at);
        canvas->layout();
        for (Vec2 p : {Vec2{0, 0}, Vec2{1900, 0}, Vec2{1850, 0}, Vec2{0, -3000}, Vec2{0, -2800}, Vec2{0, 1800},
                       Vec2{0, 1900}, Vec2{-1920, 500}}) {
            probe->setAnchoredPosition(p);
            const Rect world = Game1FingerController::ItemToWorldRect(*probe);
            const Vec2 lo = canvas->worldToScreen(world.min()), hi = canvas->worldToScreen(world.max());
            const bool seen = lo.x >= 0 && hi.x < 720 && lo.y >= 200 && hi.y < 1280 - 165;
            EXPECT_EQ(f->IsRtInsideScreen(*probe), seen) << view.ortho << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(Game1FingerControllerTest, ReleasedPanSettlesInBoundsPlusTheRestOffset) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(3))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    Node* pivot = s->pivot.get();
    auto drag = [&](Vec2 from, Vec2 by) {
        Input::pointerDown(0, from);
        frames();
        for (int i = 1; i <= 10; ++i) {
            Input::pointerMove(0, from + by * (float(i) / 10.0f));
            frames();
        }
        Input::pointerUp(0, from + by);
        runFor(0.3);
    };
    drag({360, 1000}, {100, -150});
    EXPECT_NEAR(pivot->anchoredPosition().x, 0, 0.01) << "at the smallest zoom every release comes back to rest";
    EXPECT_NEAR(pivot->anchoredPosition().y, 250, 0.01);

    Game1FingerController* f = s->fingerController.get();
    f->curZoomFactor = 0.72f;
    pivot->setLocalScale({0.72f, 0.72f, 0.72f});
    drag({360, 1000}, {40, 0});
    EXPECT_NEAR(pivot->anchoredPosition().x, 80, 0.5) << "40 px are 80 canvas units";
    EXPECT_NEAR(pivot->anchoredPosition().y, 500, 0.5) << "the offset is added even when in bounds";
}

TEST_F(Game1FingerControllerTest, PinchStopsAtTheZoomLimits) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(3))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    Game1FingerController* f = s->fingerController.get();
    for (int i = 0; i < 40; ++i) {
        Input::scrollWheel(2, {360, 900});
        frames();
    }
    runFor(1);
    EXPECT_FLOAT_EQ(f->curZoomFactor, f->maxScale);
    EXPECT_FLOAT_EQ(s->pivot->localScale().x, f->maxScale);
    for (int i = 0; i < 60; ++i) {
        Input::scrollWheel(-2, {360, 900});
        frames();
    }
    runFor(1);
    EXPECT_FLOAT_EQ(f->curZoomFactor, f->minScale);
}

TEST_F(Game1FingerControllerTest, TapSwitchedOffMakesNoWrongTaps) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(3))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    s->fingerController->isTapEnabled = false;
    tapAt({360, 1000});
    EXPECT_EQ(s->errorCount, 0);
    s->fingerController->isTapEnabled = true;
    tapAt({360, 1000});
    EXPECT_EQ(s->errorCount, 1);
}

} // namespace
