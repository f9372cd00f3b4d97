#include "LevelFixture.h"

#include "level/Chip.h"
#include "level/ErrorMark.h"
#include "level/Game1FingerController.h"
#include "platform/input/UiRaycaster.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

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

// The play area is x -720..720 and y -880..950 (the item bar 400 below, the top bar 330 above).
TEST_F(Game1FingerControllerTest, ClampPositionKeepsTheMapEdgesOnTheBars) {
    struct Case {
        float zoom;
        Vec2 in, out;
    };
    const Case cases[] = {
        {0.4575f, {0, 35}, {0, 35}},      // the map as high as the play area: rest
        {0.4575f, {0, 250}, {0, 35}},     // released 215 up: back on the bars
        {0.4575f, {100, 0}, {100, 35}},   // 1830 wide: 195 to spare at either side
        {0.4575f, {300, 0}, {195, 35}},   // left edge inside: back to the left
        {0.4575f, {-300, 0}, {-195, 35}}, // right edge inside: back to the right
        {0.36f, {300, 300}, {0, 35}},     // smaller than the play area (never at rest): centred on it
        {0.72f, {500, 0}, {500, 0}},      // zoomed in, inside the bounds: unchanged
        {0.72f, {-800, 0}, {-720, 0}},    // right edge left of the screen's right edge
        {0.72f, {800, 0}, {720, 0}},      // left edge right of the screen's left edge
        {0.72f, {0, 600}, {0, 560}},      // bottom edge above the item bar (-880)
        {0.72f, {0, -600}, {0, -490}},    // top edge below the top bar (950)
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
        for (Vec2 p : {Vec2{0, 0}, Vec2{1900, 0}, Vec2{1850, 0}, Vec2{0, -3000}, Vec2{0, -2800},
                       Vec2{0, 1800}, Vec2{0, 1900}, Vec2{-1920, 500}}) {
            probe->setAnchoredPosition(p);
            const Rect world = Game1FingerController::ItemToWorldRect(*probe);
            const Vec2 lo = canvas->worldToScreen(world.min()), hi = canvas->worldToScreen(world.max());
            const bool seen = lo.x >= 0 && hi.x < 720 && lo.y >= 200 && hi.y < 1280 - 165;
            EXPECT_EQ(f->IsRtInsideScreen(*probe), seen) << view.ortho << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(Game1FingerControllerTest, ReleasedPanSettlesInBounds) {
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
    Game1FingerController* f = s->fingerController.get();
    const float sideRoom = 195 + f->sideMargin(); // the map is 1830 wide at rest
    drag({360, 1000}, {400, -150});
    EXPECT_NEAR(pivot->anchoredPosition().x, sideRoom, 0.01) << "pulled past its side: back to the bound";
    EXPECT_NEAR(pivot->anchoredPosition().y, 35, 0.01) << "as high as the play area: on the bars";

    f->curZoomFactor = 0.72f;
    pivot->setLocalScale({0.72f, 0.72f, 0.72f});
    pivot->setAnchoredPosition({0, 0});
    drag({360, 1000}, {40, 60});
    EXPECT_NEAR(pivot->anchoredPosition().x, 80, 0.5) << "40 px are 80 canvas units";
    EXPECT_NEAR(pivot->anchoredPosition().y, 120, 0.5) << "in bounds: it stays where the finger left it";
}

// On a phone, a tall phone and a tablet: at rest the map fills the play area, and every item, also
// those in the map's corners under the buttons, can be brought into view and tapped.
TEST_F(Game1FingerControllerTest, EveryItemCanBeBroughtClearOfTheButtonsOnEveryScreenShape) {
    std::vector<leveltest::ItemSpec> items;
    for (float x : {130.0f, 2000.0f, 3870.0f})
        for (float y : {130.0f, 1000.0f, 2000.0f, 3000.0f, 3870.0f})
            items.push_back({"a", "at" + std::to_string(int(x)) + "_" + std::to_string(int(y)), x, y, 240});
    serveLevels({{"g1-t", leveltest::levelFile(items)}});
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::setSize(w, h);
        camera_->orthographicSize = float(h) / 200.0f;
        GameController* s = play();
        ASSERT_TRUE(s && s->isPlayable());
        Game1FingerController* f = s->fingerController.get();
        Canvas* canvas = s->canvas.get();
        const Rect area = f->playAreaWorld();
        const Rect map = Game1FingerController::ItemToWorldRect(*s->BG);
        EXPECT_TRUE(map.xMin() <= area.xMin() + 1e-3f && map.xMax() >= area.xMax() - 1e-3f &&
                    map.yMin() <= area.yMin() + 1e-3f && map.yMax() >= area.yMax() - 1e-3f)
            << "no band around the map";
        EXPECT_GE(f->maxScale, Game1FingerController::maxZoomRatio * f->minScale);
        for (const auto& item : std::vector<Handle<Node>>(s->allFIndItems.begin(), s->allFIndItems.end())) {
            SCOPED_TRACE(item->name());
            s->MoveChipToViewport(item.get(), 0.1f);
            runFor(0.2);
            EXPECT_TRUE(f->IsRtInsideScreen(*item));
            const Vec2 at = item->getComponent<Chip>()->screenCentre();
            auto hit = UiRaycaster::raycast(at);
            EXPECT_TRUE(hit && &hit.graphic->node() == item.get()) << "a tap at its centre reaches it";
            EXPECT_TRUE(canvas->rectContainsScreenPoint(*item, at));
        }
        engine().unloadScene(LevelScene::name);
        frames(2);
    }
}

TEST_F(Game1FingerControllerTest, ADoubleTapZoomsInOnItsPointAndASecondOneZoomsBack) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(3))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    Game1FingerController* f = s->fingerController.get();
    Node* pivot = s->pivot.get();
    const Vec2 rest = pivot->anchoredPosition();
    // A point on the map left of the centre, clear of the items.
    const Vec2 at{260, 800};
    auto mapPointUnder = [&](Vec2 screen) {
        return pivot->inverseTransformPoint(s->canvas->screenToWorld(screen));
    };
    const Vec2 before = mapPointUnder(at);
    tapAt(at);
    runFor(0.1);
    tapAt(at);
    runFor(0.4);
    EXPECT_FLOAT_EQ(f->curZoomFactor, f->minScale * Game1FingerController::doubleTapZoomRatio);
    EXPECT_FLOAT_EQ(pivot->localScale().x, f->curZoomFactor);
    const Vec2 after = mapPointUnder(at);
    EXPECT_NEAR(after.x, before.x, 1.0f) << "the tapped point stays under the finger";
    EXPECT_NEAR(after.y, before.y, 1.0f);
    EXPECT_EQ(s->errorCount, 1) << "only the first tap is a wrong tap";

    runFor(0.5);
    tapAt(at);
    runFor(0.1);
    tapAt(at);
    runFor(0.4);
    EXPECT_FLOAT_EQ(f->curZoomFactor, f->minScale);
    EXPECT_NEAR(pivot->anchoredPosition().x, rest.x, 1.0f) << "back at rest";
    EXPECT_NEAR(pivot->anchoredPosition().y, rest.y, 1.0f);

    runFor(0.5);
    tapAt(at);
    runFor(0.5);
    tapAt(at);
    runFor(0.4);
    EXPECT_FLOAT_EQ(f->curZoomFactor, f->minScale) << "two taps too far apart in time are two wrong taps";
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
