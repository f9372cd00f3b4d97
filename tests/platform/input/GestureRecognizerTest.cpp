/*
 * Feeds finger, wheel and mouse input to the tap, pan and pinch recognizers and compares the
 * sequence of states they report. A test adds a recognizer whose listener appends its states to a
 * vector, injects pointer calls into Input, and steps frames so that the recognizer can act on
 * them. Distances in centimetres turn into pixels through the 160 dpi that the fixture sets, and
 * fingers are told apart by pointer id.
 */
#include "InputFixture.h"

#include "platform/input/PanGesture.h"
#include "platform/input/PinchGesture.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/Button.h"

#include <SDL.h>

#include <vector>

using namespace engine;
using mira::test::InputTest;
using State = engine::GestureRecognizer::State;

namespace {

// At 160 dpi a centimetre is 63 pixels: a tap tolerates 31.5 px, the level's pan starts after 1.26 px.
class GestureTest : public InputTest {
protected:
    // The listener keeps a reference to the caller's vector, so the vector must stay alive for as
    // long as the recognizer can still change state.
    template <class G>
    G* add(std::vector<State>& states) {
        auto* g = Node::create("gestures")->addComponent<G>();
        g->onStateChanged.add([&states](GestureRecognizer& r) { states.push_back(r.state()); });
        return g;
    }
};

TEST_F(GestureTest, TapVersusPanByMovement) {
    // Tap and pan have separate limits. At 0.02 cm, 1 px stays under 1.26 and is only a tap, while
    // 2 px is over it yet within the tap's 31.5, so both succeed. At 0.5 cm both limits are 31.5
    // px: 31 is only a tap, 40 only a pan.
    struct Case {
        float panThresholdCm;
        float movePixels;
        bool tap, pan;
    } cases[] = {
        {0.02f, 0, true, false}, {0.02f, 1, true, false}, {0.02f, 2, true, true},
        {0.5f, 20, true, false}, {0.5f, 40, false, true}, {0.5f, 31, true, false},
    };
    for (const auto& c : cases) {
        std::vector<State> tapStates, panStates;
        auto* tapGesture = add<TapGesture>(tapStates);
        auto* pan = add<PanGesture>(panStates);
        pan->movementThresholdCm = c.panThresholdCm;
        Input::pointerDown(1, {100, 100});
        frames();
        Input::pointerMove(1, {100 + c.movePixels, 100});
        frames();
        Input::pointerUp(1, {100 + c.movePixels, 100});
        frames();
        // A failed tap leaves a state too, so the vector being filled is not enough and the last
        // entry decides.
        bool tapped = !tapStates.empty() && tapStates.back() == State::Ended;
        bool panned = !panStates.empty() && panStates.front() == State::Began;
        EXPECT_EQ(tapped, c.tap) << c.movePixels << " px, threshold " << c.panThresholdCm;
        EXPECT_EQ(panned, c.pan) << c.movePixels << " px, threshold " << c.panThresholdCm;
        if (panned) {
            EXPECT_EQ(panStates.back(), State::Ended);
        }
        // Both nodes go before the vectors their listeners refer to, and before the next case's
        // touch, which they would otherwise react to as well.
        tapGesture->node().destroy();
        pan->node().destroy();
        frames();
    }
}

TEST_F(GestureTest, TapFailsWhenHeldTooLongOrWithTwoFingers) {
    std::vector<State> states;
    auto* tapGesture = add<TapGesture>(states);
    Input::pointerDown(1, {50, 50});
    // The hold outlasts the limit by a tenth of a second. The tap reports Failed once, and the up
    // that follows brings no Ended.
    runFor(tapGesture->timeLimitSeconds + 0.1);
    Input::pointerUp(1, {50, 50});
    frames();
    EXPECT_EQ(states, (std::vector<State>{State::Failed}));

    states.clear();
    Input::pointerDown(1, {50, 50});
    Input::pointerDown(2, {80, 50});
    frames();
    Input::pointerUp(1, {50, 50});
    Input::pointerUp(2, {80, 50});
    frames();
    EXPECT_EQ(states, (std::vector<State>{State::Failed}));

    states.clear();
    // The same recognizer takes a new tap after two failures, so a failure does not outlast its
    // touches.
    tap({50, 50});
    EXPECT_EQ(states, (std::vector<State>{State::Ended}));
    EXPECT_EQ(tapGesture->screenPosition(), (Vec2{50, 50}));
}

TEST_F(GestureTest, PanReportsPerUpdateDeltasAndOneFingerOnly) {
    std::vector<State> states;
    auto* pan = add<PanGesture>(states);
    pan->movementThresholdCm = 0.02f;
    std::vector<Vec2> deltas;
    // A second listener on the same event records one delta per state, hence three entries for
    // Began, Changed and Ended.
    pan->onStateChanged.add([&](GestureRecognizer&) { deltas.push_back(pan->deltaPosition()); });
    Input::pointerDown(1, {100, 100});
    frames();
    Input::pointerMove(1, {110, 100});
    frames();
    Input::pointerMove(1, {115, 90});
    Input::pointerMove(1, {120, 80}); // two moves in one frame are one update
    frames();
    frames();                          // no movement, no update
    Input::pointerDown(2, {300, 300}); // a second finger ends a one-finger pan
    frames();
    EXPECT_EQ(states, (std::vector<State>{State::Began, State::Changed, State::Ended}));
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_EQ(deltas[0], (Vec2{10, 0}));
    // From (110, 100) to (120, 80) is (10, -20); the position in between, (115, 90), is not
    // reported by itself.
    EXPECT_EQ(deltas[1], (Vec2{10, -20}));

    // Lifting the second finger lets the pan start again from where the first one is.
    states.clear();
    Input::pointerUp(2, {300, 300});
    frames();
    // The first finger still rests at (120, 80), so these 5 px exceed the 1.26 px threshold and
    // give a new Began.
    Input::pointerMove(1, {125, 80});
    frames();
    EXPECT_EQ(states, (std::vector<State>{State::Began}));
}

TEST_F(GestureTest, PinchScaleFactorIsPerUpdate) {
    std::vector<State> states;
    auto* pinch = add<PinchGesture>(states);
    std::vector<float> factors;
    pinch->onStateChanged.add([&](GestureRecognizer& g) {
        // Ended is left out here, so three factors stand against four states.
        if (g.state() == State::Began || g.state() == State::Changed) factors.push_back(pinch->scaleFactor());
    });
    Input::pointerDown(1, {300, 600});
    Input::pointerDown(2, {400, 600});
    frames();
    // The fingers start 100 px apart, and a factor is the new distance over the previous one:
    // 150/100 = 1.5, 300/150 = 2, 150/300 = 0.5. The repeated 150 changes nothing and gives no
    // update.
    const float distances[] = {150, 300, 150, 150};
    for (float d : distances) {
        Input::pointerMove(2, {300 + d, 600});
        frames();
    }
    Input::pointerUp(1, {300, 600});
    frames();
    EXPECT_EQ(states, (std::vector<State>{State::Began, State::Changed, State::Changed, State::Ended}));
    ASSERT_EQ(factors.size(), 3u);
    EXPECT_FLOAT_EQ(factors[0], 1.5f);
    EXPECT_FLOAT_EQ(factors[1], 2.0f);
    EXPECT_FLOAT_EQ(factors[2], 0.5f);
}

TEST_F(GestureTest, DesktopWheelAndRightDragPinch) {
    std::vector<State> states;
    auto* pinch = add<PinchGesture>(states);
    std::vector<float> factors;
    pinch->onStateChanged.add([&](GestureRecognizer& g) {
        if (g.state() == State::Began || g.state() == State::Changed) factors.push_back(pinch->scaleFactor());
    });
    Input::scrollWheel(1, {360, 640});
    frames();
    // One wheel step scales by 1.1, so two steps in one update multiply to 1.1 * 1.1 = 1.21.
    Input::scrollWheel(2, {360, 640});
    frames();
    runFor(0.3); // the wheel pinch ends when the wheel rests
    ASSERT_EQ(factors.size(), 2u);
    EXPECT_NEAR(factors[0], 1.1f, 1e-5f);
    EXPECT_NEAR(factors[1], 1.21f, 1e-5f);
    EXPECT_EQ(states.back(), State::Ended);
    EXPECT_TRUE(Input::pointers().empty());

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 360;
    e.button.y = 640;
    Input::handleSdlEvent(e);
    frames();
    // SDL_Event is a union, so it is cleared before the motion fields are filled; otherwise bytes
    // of the button event would show through in them.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 360;
    e.motion.y = 440; // 200 px up spreads the fingers by e
    Input::handleSdlEvent(e);
    frames();
    EXPECT_NEAR(factors.back(), 2.7182818f, 1e-4f);
}

TEST_F(GestureTest, CancelledTouchesCancelTheGestures) {
    std::vector<State> panStates, tapStates;
    auto* pan = add<PanGesture>(panStates);
    pan->movementThresholdCm = 0.02f;
    add<TapGesture>(tapStates);
    Input::pointerDown(1, {100, 100});
    frames();
    // 20 px starts the pan but stays within the tap's 31.5 px, so both gestures are still live
    // when the touch is cancelled.
    Input::pointerMove(1, {100, 120});
    frames();
    Input::cancelAllPointers();
    frames();
    EXPECT_EQ(panStates.back(), State::Cancelled);
    EXPECT_EQ(tapStates, (std::vector<State>{State::Cancelled}));
    // Afterwards the gesture works again.
    panStates.clear();
    Input::pointerDown(1, {100, 100});
    frames();
    Input::pointerMove(1, {100, 150});
    frames();
    EXPECT_EQ(panStates, (std::vector<State>{State::Began}));
    Input::pointerCancel(1);
    frames();
    EXPECT_EQ(panStates.back(), State::Cancelled);
}

TEST_F(GestureTest, AViewLetsGesturesSeeTouchesOnItsPicturesButNotOnItsButtons) {
    // The map covers x 60 to 660 and y 340 to 940, the item x 470 to 530 within it, and the bar y
    // 0 to 200, so the three taps land on three different pictures.
    auto* map = picture("BG", {360, 640}, {600, 600});
    auto* item = picture("item", {500, 640}, {60, 60}, &map->node());
    item->node().addComponent<Button>();
    auto* bar = picture("ItemBar", {360, 100}, {720, 200});
    std::vector<State> states;
    auto* tapGesture = add<TapGesture>(states);
    tapGesture->view = &map->node();

    tap({300, 640}); // on the map picture
    tap({500, 640}); // on an item: its own handler takes it
    tap({360, 100}); // on the item bar, outside the view
    // The other two taps leave no state at all, not even Failed.
    EXPECT_EQ(states, (std::vector<State>{State::Ended}));
    (void)bar;
}

} // namespace
