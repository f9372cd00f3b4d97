/*
 * Checks the shared helpers for screen fitting, input switching, unlock queries and picture
 * sizing, together with the overlay that blocks touches. The fixture builds a main camera with
 * pan, zoom and raycast components and an event system, and hands both to the tools. Tests then
 * change the screen, the settings or the camera's layer and read back figures or component flags.
 * Screen size is global, so it is put back after each test.
 */
#include "core/SettingKeys.h"
#include "support/EngineTest.h"

#include "characters/BaseTools.h"
#include "home/CreateHomeScene.h"
#include "home/ModifyBlockRaycast.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/input/EventSystem.h"
#include "platform/input/PanController.h"
#include "platform/input/PhysicsRaycaster.h"
#include "platform/input/PinchZoomController.h"
#include "platform/physics/LayerMask.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Sprite.h"

using namespace engine;

namespace {

class BaseToolsTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Node* camNode = Node::create("Main Camera");
        // MainSceneActivite acts only while the camera is on this layer, so the switching test
        // depends on it.
        camNode->setLayer(LayerMask::nameToLayer("mainscene"));
        cam = camNode->addComponent<Camera>();
        pan = camNode->addComponent<PanController>();
        zoom = camNode->addComponent<PinchZoomController>();
        ray = camNode->addComponent<PhysicsRaycaster>();
        events = Node::create("EventSystem");
        tools = Node::create("BaseTools")->addComponent<BaseTools>();
        tools->MainSceneCamera = cam;
        tools->EventSystemMain = events;
        // One frame lets the component start, and starting is what makes it the instance.
        frames(1);
    }
    void TearDown() override {
        Screen::setSize(720, 1280);
        EngineTest::TearDown();
    }
    Camera* cam = nullptr;
    PanController* pan = nullptr;
    PinchZoomController* zoom = nullptr;
    PhysicsRaycaster* ray = nullptr;
    Node* events = nullptr;
    BaseTools* tools = nullptr;
};

TEST_F(BaseToolsTest, AdaptationFigures) {
    struct Case {
        int w, h;
        float scale, cameraSize;
    } cases[] = {{1080, 2340, 0.8205128f, 11.7f}, {1536, 2048, 1.0f, 10.24f}, {720, 1280, 1.0f, 6.4f}};
    // The scale is the screen's width to height ratio over that of 720 x 1280, at most 1: (1080 /
    // 2340) / (720 / 1280) = 0.8205, while 1536 x 2048 would give 1.33 and is held at 1. The
    // camera size is half the height at 100 pixels a unit, so 2340 / 200 = 11.7.
    for (auto c : cases) {
        Screen::setSize(c.w, c.h);
        EXPECT_NEAR(BaseTools::GetAdaptationScale(), c.scale, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(BaseTools::AdaptationCamreaSize(), c.cameraSize, 1e-4);
    }
    Screen::setSize(1080, 2340);
    tools->MoveZoomActivite(true);
    EXPECT_NEAR(zoom->idealZoom, 3.7f, 1e-4) << "11.7 - 8 with no stored default size";
}

TEST_F(BaseToolsTest, InputSwitchesOnlyOnTheMainSceneLayer) {
    tools->MainSceneActivite(false);
    EXPECT_FALSE(pan->allowUserPan);
    EXPECT_FALSE(zoom->allowUserMove);
    EXPECT_FALSE(ray->enabled());
    EXPECT_FALSE(events->activeSelf());
    // Everything is switched on again first, so that the next call with false would show if it
    // took effect on the wrong layer.
    tools->MainSceneActivite(true);
    EXPECT_TRUE(events->activeSelf());

    cam->node().setLayer(0);
    tools->MainSceneActivite(false);
    EXPECT_TRUE(pan->allowUserPan) << "another layer: nothing changes";
    EXPECT_TRUE(ray->enabled());
    tools->SetCameraState(false);
    EXPECT_FALSE(pan->allowUserPan) << "SetCameraState works on any layer";
    // SetCameraState leaves the event system alone, unlike MainSceneActivite, which switches that
    // node as well.
    EXPECT_TRUE(events->activeSelf());
}

TEST_F(BaseToolsTest, FloorsFurnitureAndSizes) {
    EXPECT_FALSE(BaseTools::GetRoom2State());
    Settings::current().set(SettingKeys::room2UnlockKey, 1);
    EXPECT_TRUE(BaseTools::GetRoom2State());
    // Each floor has its own setting, so opening room 2 leaves room 3 closed.
    EXPECT_FALSE(BaseTools::GetRoom3State());

    auto* home = Node::create("home")->addComponent<CreateHomeScene>();
    // The house holds this exact name, and asking for it reports a piece not yet unlocked; the
    // same name without the final 0 reports an unlocked one. Names must therefore be passed
    // exactly.
    home->homeObjectDic["1loushafa0"] = Node::create("1loushafa0");
    EXPECT_FALSE(BaseTools::FurnitureUnlockState("1loushafa0"));
    EXPECT_TRUE(BaseTools::FurnitureUnlockState("1loushafa"));

    auto wide = Sprite::create(nullptr, {0, 0, 400, 100});
    Node* target = Node::createUi("target", nullptr, {200, 200});
    // The picture is fitted inside the target with its proportions kept: 400 x 100 in a 200 x 200
    // box becomes 200 wide and 200 / 4 = 50 high.
    BaseTools::SetFurnitureSize(wide.get(), target);
    EXPECT_EQ(target->size(), Vec2(200, 50));
    auto tall = Sprite::create(nullptr, {0, 0, 100, 400});
    // The first fit shrank the target to 200 x 50, and the size it has now is the box for the next
    // fit, so it is restored.
    target->setSize({200, 200});
    BaseTools::SetFurnitureSize(tall.get(), target);
    EXPECT_EQ(target->size(), Vec2(50, 200));
}

TEST_F(BaseToolsTest, TheFirstToStartIsTheInstance) {
    EXPECT_EQ(BaseTools::Instance(), tools);
    // A second component starts while the first is alive and must not take its place.
    Node::create("later")->addComponent<BaseTools>();
    frames(1);
    EXPECT_EQ(BaseTools::Instance(), tools);
}

TEST_F(BaseToolsTest, TheBlockingOverlayLetsTouchesThroughItsHighlight) {
    cam->orthographicSize = 6.4f;                         // 100 pixels per unit on 720 x 1280
    // At 100 pixels a unit the highlight covers x 260 to 460 and y 540 to 740 around the screen
    // centre. The second touch, at x = 510, lies 50 pixels beyond its edge.
    Node* area = Node::createUi("area", nullptr, {2, 2}); // world units, centred on the camera
    auto* overlay = Node::createUi("overlay")->addComponent<ModifyBlockRaycast>();
    overlay->highLightArea = area;
    EXPECT_FALSE(overlay->hitTest({360, 640})) << "inside the highlight: passes through";
    EXPECT_TRUE(overlay->hitTest({360 + 150, 640})) << "outside: caught";
}

} // namespace
