/*
 * Drives a camera through its pan and pinch controllers with injected touches, checking both what
 * they aim for and where the camera ends up. Input changes targetPosition and idealZoom, and the
 * camera follows over the next frames, or at once with reduced motion. Code may write the same two
 * fields directly.
 */
#include "InputFixture.h"

#include "platform/input/PanController.h"
#include "platform/input/PanGesture.h"
#include "platform/input/PinchZoomController.h"
#include "platform/tween/MotionPolicy.h"
#include "platform/ui/Camera.h"

using namespace engine;
using mira::test::InputTest;

namespace {

class CameraControllerTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        cameraNode = Node::create("MainCamera");
        cameraNode->setPosition({0, 0, -10});
        camera = cameraNode->addComponent<Camera>();
        camera->orthographicSize = 5; // 128 pixels per unit
        pan = cameraNode->addComponent<PanController>();
        pan->gesture()->movementThresholdCm = 0.02f;
        zoom = cameraNode->addComponent<PinchZoomController>();
        frames();
    }
    // Leaves pointer 1 down so that isPanning can be checked during the drag; a caller that wants
    // the pan to end must lift it.
    void drag(Vec2 from, Vec2 to) {
        Input::pointerDown(1, from);
        frames();
        Input::pointerMove(1, from + (to - from) * 0.5f);
        frames();
        Input::pointerMove(1, to);
        frames();
    }
    Node* cameraNode = nullptr;
    Camera* camera = nullptr;
    PanController* pan = nullptr;
    PinchZoomController* zoom = nullptr;
};

TEST_F(CameraControllerTest, CameraGlidesToTheTargetPosition) {
    pan->targetPosition = {3, -2, -10};
    frames();
    Vec3 p = cameraNode->position();
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, 3); // on the way, not there at once
    runFor(2.0);
    EXPECT_EQ(cameraNode->position(), (Vec3{3, -2, -10}));
}

TEST_F(CameraControllerTest, WithReducedMotionTheCameraCutsToItsTargetAndZoom) {
    // The switch is static and outlives this test, so it is set back at the end. EXPECT instead of
    // ASSERT lets a failed check still reach that line.
    MotionPolicy::setReduced(true);
    pan->targetPosition = {3, -2, -10};
    zoom->idealZoom = 1;
    frames();
    EXPECT_EQ(cameraNode->position(), (Vec3{3, -2, -10}));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4);
    MotionPolicy::setReduced(false);
}

TEST_F(CameraControllerTest, DragMovesTheCameraOppositeToTheFingerWhileUserPanIsOn) {
    // At 128 px per unit the finger goes 2 units right and 1 down, so the target goes 2 left and 1
    // up.
    drag({360, 640}, {360 + 256, 640 - 128});
    EXPECT_TRUE(pan->isPanning);
    // The whole drag counts: the movement before the pan began is part of the Began update.
    EXPECT_NEAR(pan->targetPosition.x, -2.0f, 1e-4f);
    EXPECT_NEAR(pan->targetPosition.y, 1.0f, 1e-4f);
    Input::pointerUp(1, {616, 512});
    frames();
    EXPECT_FALSE(pan->isPanning);

    pan->allowUserPan = false;
    Vec3 before = pan->targetPosition;
    drag({360, 640}, {100, 100});
    EXPECT_EQ(pan->targetPosition, before);
    EXPECT_FALSE(pan->isPanning);
}

TEST_F(CameraControllerTest, PinchZoomsByOffsetInsideTheUserLimits) {
    EXPECT_FLOAT_EQ(zoom->baseSize, 5);
    // Spreading the fingers twice as far halves the aimed size: 5 -> 2.5, an offset of 2.5.
    Input::pointerDown(1, {300, 640});
    Input::pointerDown(2, {400, 640});
    frames();
    Input::pointerMove(2, {500, 640});
    frames();
    EXPECT_NEAR(zoom->idealZoom, 2.5f, 1e-4f);
    runFor(2.0);
    EXPECT_NEAR(camera->orthographicSize, 2.5f, 1e-4f);
    // Further spreading stops at the ceiling.
    Input::pointerMove(2, {900, 640});
    // From 200 to 600 px apart asks for a size of 2.5 / 3 = 0.83, an offset of 4.17, which is cut
    // to maximumZoom.
    frames();
    EXPECT_FLOAT_EQ(zoom->idealZoom, zoom->maximumZoom);
    Input::pointerUp(1, {300, 640});
    Input::pointerUp(2, {900, 640});
    frames();

    // With the user switch off, pinches change nothing; code still sets the zoom.
    zoom->allowUserMove = false;
    zoom->minimumZoom = 4;
    Input::scrollWheel(-5, {360, 640});
    frames();
    EXPECT_FLOAT_EQ(zoom->idealZoom, 4);
    // 3.7 is below the minimumZoom of 4 set above and still takes effect, because the limits bind
    // pinches and not code. The size becomes 5 - 3.7 = 1.3.
    zoom->idealZoom = 3.7f;
    runFor(2.0);
    EXPECT_NEAR(camera->orthographicSize, 1.3f, 1e-4f);
}

} // namespace
