/*
 * Checks which graphic a screen point hits and what the hit means for buttons and pointer
 * handlers. The first tests ask UiRaycaster directly, using overlapping pictures placed in screen
 * pixels; the later ones send touches through Input and step frames, so that the event system
 * turns hits into presses, exits and clicks.
 */
#include "InputFixture.h"

#include "platform/input/UiRaycaster.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

using namespace engine;
using mira::test::InputTest;
using mira::test::RecordingHandler;

namespace {

// Blocks touches everywhere but inside a screen rectangle.
class BlockExceptHole : public Image {
public:
    Rect hole;
    // Returning false lets the ray go on to whatever lies beneath, so the hole passes touches
    // through.
    bool hitTest(Vec2 screen) const override { return !hole.contains(screen); }
};

class UiRaycasterTest : public InputTest {};

TEST_F(UiRaycasterTest, TopMostOfOverlappingGraphics) {
    auto* first = picture("first", {360, 640}, {200, 200});
    auto* second = picture("second", {400, 640}, {200, 200});
    auto* child = picture("child", {270, 640}, {40, 40}, &first->node());
    // In x, first spans 260 to 460, second 300 to 500 and child 250 to 290. So 295 lies past the
    // child but short of second, 380 is on both siblings, 280 is on child and first, and 600 is
    // outside them all.
    struct Case {
        Vec2 at;
        Graphic* expected;
    } cases[] = {
        {{295, 640}, first},  // only the first covers it
        {{380, 640}, second}, // later sibling on top
        {{280, 640}, child},  // the child is drawn after its parent
        {{600, 640}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UiRaycaster::raycast(c.at).graphic, c.expected) << c.at.x;

    // A canvas with a higher sorting order is on top whatever the hierarchy says.
    Node* front = Node::createUi("Front");
    // First among its siblings, this canvas would be drawn beneath the other one by hierarchy
    // alone, so only sortingOrder can put the popup on top.
    front->setSiblingIndex(0);
    front->addComponent<Canvas>()->sortingOrder = 5;
    Node* popup = Node::createUi("popup", front, {100, 100});
    auto* popupImage = popup->addComponent<Image>();
    EXPECT_EQ(UiRaycaster::raycast({360, 640}).graphic, popupImage);
}

TEST_F(UiRaycasterTest, InactiveNodesNonTargetsAndHitTestOverridesLetRaysThrough) {
    auto* back = picture("back", {360, 640}, {400, 400});
    auto* hidden = picture("hidden", {360, 640}, {100, 100});
    hidden->node().setActive(false);
    auto* label = picture("label", {360, 640}, {100, 100});
    label->setRaycastTarget(false);
    EXPECT_EQ(UiRaycaster::raycast({360, 640}).graphic, back);

    Node* n = Node::createUi("block", canvasNode, {1440, 2560});
    auto* overlay = n->addComponent<BlockExceptHole>();
    // The hole spans x 300 to 400 and y 600 to 700. Both points probed below lie on back too, so
    // the overlay alone decides the result.
    overlay->hole = {300, 600, 100, 100};
    EXPECT_EQ(UiRaycaster::raycast({350, 650}).graphic, back); // through the hole
    EXPECT_EQ(UiRaycaster::raycast({200, 650}).graphic, overlay);
}

TEST_F(UiRaycasterTest, CanvasGroupsBlockAndDisable) {
    auto* back = picture("back", {360, 640}, {400, 400});
    auto* panel = picture("panel", {360, 640}, {200, 200});
    auto* group = panel->node().addComponent<CanvasGroup>();

    auto hit = UiRaycaster::raycast({360, 640});
    EXPECT_EQ(hit.graphic, panel);
    EXPECT_TRUE(hit.interactable);

    // A group that is not interactable still takes the hit and only marks it, so a disabled panel
    // shields what is behind it. Clearing blocksRaycasts is what lets the ray through.
    group->interactable = false;
    hit = UiRaycaster::raycast({360, 640});
    EXPECT_EQ(hit.graphic, panel);
    EXPECT_FALSE(hit.interactable);

    group->blocksRaycasts = false;
    EXPECT_EQ(UiRaycaster::raycast({360, 640}).graphic, back);
}

TEST_F(UiRaycasterTest, ButtonsClickOnlyWhenInteractableAndReleasedOverThemselves) {
    auto* image = picture("PlayButton", {360, 640}, {200, 100});
    auto* button = image->node().addComponent<Button>();
    int clicks = 0;
    button->onClick.add([&] { ++clicks; });

    tap({360, 640});
    EXPECT_EQ(clicks, 1);

    // Pressed on the button, released beside it: no click.
    Input::pointerDown(0, {360, 640});
    frames();
    // The press shows after the frame that handles the down, before any release.
    EXPECT_TRUE(button->isPressed());
    Input::pointerMove(0, {600, 640});
    Input::pointerUp(0, {600, 640});
    frames();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks, 1);

    image->node().addComponent<CanvasGroup>()->interactable = false;
    tap({360, 640});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiRaycasterTest, HandlerGetsDownExitUpAndNoClickWhenDraggedOff) {
    auto* image = picture("item", {360, 640}, {100, 100});
    auto* handler = image->node().addComponent<RecordingHandler>();
    Input::pointerDown(3, {360, 640});
    frames();
    // The moves reach the handler one by one although they share a frame: 365 is still inside the
    // item (310 to 410), 500 leaves it, and coming back to 360 logs nothing.
    Input::pointerMove(3, {365, 640});
    Input::pointerMove(3, {500, 640});
    Input::pointerMove(3, {360, 640});
    Input::pointerUp(3, {360, 640});
    frames();
    EXPECT_EQ(handler->log, "dxuc"); // exit once; back over it at the up still clicks

    Input::pointerDown(3, {360, 640});
    frames();
    Input::cancelAllPointers();
    frames();
    EXPECT_EQ(handler->log, "dxucdu"); // a cancelled touch releases without a click
}

} // namespace
