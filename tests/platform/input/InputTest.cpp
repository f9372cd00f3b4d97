#include "InputFixture.h"

#include "platform/input/PanGesture.h"
#include "platform/input/PhysicsRaycaster.h"
#include "platform/input/TapGesture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Camera.h"

#include <SDL.h>

using namespace engine;
using mira::test::InputTest;
using mira::test::RecordingHandler;

namespace {

class InputDispatchTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // Home camera: size 5 at 1280 pixels is 128 pixels per unit, centred on the world origin.
        cameraNode = Node::create("MainCamera");
        camera = cameraNode->addComponent<Camera>();
        raycaster = cameraNode->addComponent<PhysicsRaycaster>();
        Node* sofa = Node::create("sofa");
        sofa->addComponent<BoxCollider>()->size = {2, 2};
        furniture = sofa->addComponent<RecordingHandler>();
    }
    Node* cameraNode = nullptr;
    Camera* camera = nullptr;
    PhysicsRaycaster* raycaster = nullptr;
    RecordingHandler* furniture = nullptr;
};

TEST_F(InputDispatchTest, UiBlocksTheWorldAndTheRaycasterSwitchesTouchesOff) {
    auto* image = picture("button", {360, 640}, {50, 50});
    auto* button = image->node().addComponent<RecordingHandler>();
    auto* tapGesture = Node::create("taps")->addComponent<TapGesture>();
    int taps = 0;
    tapGesture->onStateChanged.add(
        [&](GestureRecognizer& g) { taps += g.state() == GestureRecognizer::Recognized; });

    tap({360, 640});
    EXPECT_EQ(button->log, "duc");
    EXPECT_EQ(furniture->log, "");
    EXPECT_EQ(taps, 0); // a touch on UI is not a world tap

    tap({360 + 100, 640}); // beside the button, on the sofa (1 unit = 128 px)
    EXPECT_EQ(furniture->log, "duc");
    EXPECT_EQ(taps, 1);

    raycaster->setEnabled(false);
    tap({360 + 100, 640});
    EXPECT_EQ(furniture->log, "duc");
    EXPECT_EQ(taps, 2); // gestures still see the touch

    // The culling mask of the camera limits what its touches reach.
    raycaster->setEnabled(true);
    camera->cullingMask = 1u << 9;
    tap({360 + 100, 640});
    EXPECT_EQ(furniture->log, "duc");
}

TEST_F(InputDispatchTest, WorldClickNeedsTheUpOverTheSameCollider) {
    Input::pointerDown(0, {400, 640});
    frames();
    // The camera moves by three units while the finger is held: the up lands on empty world.
    cameraNode->setPosition({-3, 0, 0});
    Input::pointerUp(0, {400, 640});
    frames();
    EXPECT_EQ(furniture->log, "du");
}

TEST_F(InputDispatchTest, WithoutAnEventSystemNoHandlerIsCalled) {
    auto* image = picture("button", {360, 640}, {50, 50});
    auto* button = image->node().addComponent<RecordingHandler>();
    engine().findNode("EventSystem")->setActive(false);
    tap({360, 640});
    tap({460, 640});
    EXPECT_EQ(button->log, "");
    EXPECT_EQ(furniture->log, "");
}

TEST_F(InputTest, KeysArePerFrameByNameAndThePrimaryPointerIsReported) {
    Input::keyDown("K");
    frames();
    EXPECT_TRUE(Input::getKeyDown("k"));
    EXPECT_TRUE(Input::getKey("K"));
    EXPECT_FALSE(Input::getKeyDown("C"));
    frames();
    EXPECT_FALSE(Input::getKeyDown("K"));
    EXPECT_TRUE(Input::getKey("K"));
    Input::keyUp("K");
    frames();
    EXPECT_TRUE(Input::getKeyUp("K"));
    EXPECT_FALSE(Input::getKey("K"));

    Input::pointerDown(0, {10, 20});
    frames();
    EXPECT_TRUE(Input::primaryPointerDownThisFrame());
    EXPECT_EQ(Input::primaryPointerPosition(), (Vec2{10, 20}));
    frames();
    EXPECT_FALSE(Input::primaryPointerDownThisFrame());
}

TEST_F(InputTest, SdlEventsBecomePointersWithYFlippedAndKeysByName) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    Input::handleSdlEvent(e);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 987654321;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    Input::handleSdlEvent(f);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    Input::handleSdlEvent(k);
    frames();
    ASSERT_NE(Input::pointer(0), nullptr);
    EXPECT_EQ(Input::pointer(0)->position, (Vec2{100, 1280 - 200}));
    ASSERT_NE(Input::pointer(1), nullptr);
    EXPECT_EQ(Input::pointer(1)->position, (Vec2{360, 960}));
    EXPECT_TRUE(Input::getKeyDown("Escape"));

    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::handleSdlEvent(lost);
    frames();
    EXPECT_TRUE(Input::pointers().empty());
}

} // namespace

// A hold that becomes something else takes its pointer: the handler it pressed gets an exit and no click,
// a pan it started is cancelled, and only its position follows the finger until it lifts.
TEST_F(InputTest, AClaimedPointerClicksNothingAndLeavesTheGestures) {
    auto* image = picture("item", {360, 640}, {100, 100});
    auto* handler = image->node().addComponent<mira::test::RecordingHandler>();
    auto* pan = engine::Node::create("gestures")->addComponent<engine::PanGesture>();
    std::vector<engine::GestureRecognizer::State> states;
    pan->onStateChanged.add([&states](engine::GestureRecognizer& g) { states.push_back(g.state()); });
    engine::Input::pointerDown(1, {100, 300}); // on no UI: the pan sees it
    engine::Input::pointerDown(0, {360, 640}); // on the item
    frames();
    engine::Input::pointerMove(1, {140, 300});
    frames();
    ASSERT_FALSE(states.empty());
    engine::Input::claimPointer(0);
    engine::Input::claimPointer(1);
    EXPECT_EQ(handler->log, "dx");
    EXPECT_EQ(states.back(), engine::GestureRecognizer::State::Cancelled);
    const size_t seen = states.size();
    engine::Input::pointerMove(1, {200, 300});
    engine::Input::pointerMove(0, {365, 640});
    frames();
    ASSERT_NE(engine::Input::pointer(0), nullptr);
    EXPECT_EQ(engine::Input::pointer(0)->position, engine::Vec2(365, 640));
    EXPECT_TRUE(engine::Input::pointer(0)->claimed);
    engine::Input::pointerUp(0, {360, 640});
    engine::Input::pointerUp(1, {200, 300});
    frames();
    EXPECT_EQ(handler->log, "dx") << "released over what it pressed, all the same no up and no click";
    EXPECT_EQ(states.size(), seen);
    EXPECT_EQ(engine::Input::pointer(0), nullptr);
}
