#include "tutorial/TeachCircle.h"

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneRenderer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A 720 x 1280 screen under an overlay canvas of 1440 units: a canvas unit is half a pixel and
// canvas (0, 0) is screen (360, 640).
class TeachCircleTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::setSize(720, 1280);
        canvasNode = Node::createUi("Canvas");
        canvas = canvasNode->addComponent<Canvas>();
        canvas->layout();
        // A white page under the mask, so the dark layer shows where it is drawn.
        Node* page = Node::createUi("Page", canvasNode);
        page->stretchToParent();
        page->addComponent<Image>();
        Node* maskNode = Node::createUi("Mask", canvasNode);
        maskNode->stretchToParent();
        mask = maskNode->addComponent<TeachCircle>();
        mask->uiCanvas = canvas;
        frames();
    }
    // A target centred at canvas (100, 200) whose diagonal is 2 * halfDiagonal (a 3:4 box).
    Node* target(float halfDiagonal) {
        Node* n = Node::createUi("Target", canvasNode, {halfDiagonal * 1.2f, halfDiagonal * 1.6f});
        n->setAnchoredPosition({100, 200});
        return n;
    }
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
    TeachCircle* mask = nullptr;
};

TEST_F(TeachCircleTest, CircleCoversTheTargetAndShrinksFromBeyondTheCanvasCorners) {
    mask->SetTarget(target(100), 0.3f);
    EXPECT_FLOAT_EQ(mask->radius, 100);
    EXPECT_FLOAT_EQ(mask->center.x, 100);
    EXPECT_FLOAT_EQ(mask->center.y, 200);
    EXPECT_FLOAT_EQ(mask->centerParam().x, 100);
    EXPECT_FLOAT_EQ(mask->centerParam().y, 200);
    // The farthest canvas corner from the centre is the bottom left, (-720, -1280).
    const float farthest = (Vec2{-720, -1280} - Vec2{100, 200}).length();
    EXPECT_NEAR(mask->currentRadius, farthest, 1e-3f);
    EXPECT_NEAR(mask->sliderParam(), farthest, 1e-3f);

    runFor(0.15);
    EXPECT_LT(mask->sliderParam(), farthest);
    EXPECT_GT(mask->sliderParam(), 100);
    runFor(0.2);
    EXPECT_FLOAT_EQ(mask->sliderParam(), 100);
    EXPECT_FALSE(mask->isShrinking());
}

TEST_F(TeachCircleTest, RadiusOfTheShrinkOnlyGrowsAcrossCalls) {
    mask->SetTarget(target(100), 0.3f);
    const float first = mask->currentRadius;
    runFor(0.5);
    // A square screen makes the canvas shorter, so its corners come closer to the centre.
    Screen::setSize(720, 720);
    canvas->layout();
    mask->SetTarget(target(40), 0.3f);
    EXPECT_FLOAT_EQ(mask->radius, 40);
    EXPECT_FLOAT_EQ(mask->currentRadius, first);
    EXPECT_FLOAT_EQ(mask->sliderParam(), first) << "the second shrink starts from the first call's radius";
    EXPECT_TRUE(mask->isShrinking());
    mask->ClearTaget();
    EXPECT_FALSE(mask->targetRT);
}

TEST_F(TeachCircleTest, TouchesInsideAndOnTheEdgePassOutsideAreBlocked) {
    mask->SetTarget(target(100), 0.3f);
    // Centre (100, 200) is screen (410, 740); radius 100 units is 50 pixels.
    struct Case {
        Vec2 screen;
        bool blocked;
    } cases[] = {
        {{410, 740}, false},                     // centre
        {{460, 740}, false},                     // exactly on the edge
        {{410, 690}, false},                     // edge, below
        {{461, 740}, true},  {{446, 776}, true}, // diagonal, just outside (distance ~50.9 px)
        {{100, 100}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mask->IsRaycastLocationValid(c.screen), c.blocked) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(mask->hitTest(c.screen), c.blocked);
    }
}

TEST_F(TeachCircleTest, DrawsTheDarkLayerWithTheShrinkingCircleClear) {
    // A quarter of the size keeps the software drawing quick: a canvas unit is 1/8 pixel, canvas
    // (100, 200) is screen (102.5, 185) and the final radius of 100 units is 12.5 pixels.
    Screen::setSize(180, 320);
    canvas->layout();
    auto device = RenderDevice::createOffscreen(180, 320);
    ASSERT_TRUE(device);
    SceneRenderer renderer;
    auto red = [&](int x, int y) {
        renderer.render(*device, 0);
        return int(device->readPixel(x, y).r);
    };
    EXPECT_LT(red(102, 185), 128) << "no target yet: dark all over";

    mask->SetTarget(target(100), 0.3f);
    runFor(0.15);
    EXPECT_EQ(red(102, 185), 255) << "centre";
    EXPECT_EQ(red(102, 160), 255) << "25 px below: still inside the shrinking circle";
    runFor(0.2);
    EXPECT_EQ(red(102, 185), 255) << "centre";
    EXPECT_EQ(red(102, 175), 255) << "just inside the final circle";
    EXPECT_LT(red(102, 160), 128) << "outside the final circle";
    EXPECT_LT(red(10, 10), 128) << "far away";
}

} // namespace
