#include "platform/layout/ScrollRect.h"

#include "platform/core/Node.h"
#include "platform/input/InputFixture.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A 400 x 400 viewport at the origin (no canvas: one pixel is one unit) over content 1200 tall
// hanging from the viewport's top edge, so the content's anchored y runs from 0 (top shown) to
// 800 (bottom shown).
class ScrollRectTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        view = Node::createUi("View", nullptr, {400, 400});
        content = Node::createUi("Content", view, {0, 1200});
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, 1200});
        content->setAnchoredPosition({0, 0});
        scroll = view->addComponent<ScrollRect>();
        scroll->setContent(content);
        scroll->horizontal = false;
    }
    float y() const { return content->anchoredPosition().y; }
    // One drag step per frame, as the input system would deliver it.
    void dragFrames(int n, Vec2 perFrame) {
        for (int i = 0; i < n; ++i) {
            scroll->drag(perFrame);
            frames(1);
        }
    }

    Node* view = nullptr;
    Node* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, ClampedStopsAtBothEdges) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->beginDrag();
    scroll->drag({0, -100}); // pulling the top edge down into the view
    EXPECT_FLOAT_EQ(y(), 0);
    scroll->drag({0, 500});
    EXPECT_FLOAT_EQ(y(), 400);
    scroll->drag({0, 900});
    EXPECT_FLOAT_EQ(y(), 800);
    scroll->drag({250, 0}); // horizontal scrolling is off
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    scroll->endDrag();

    // A fling into the bottom edge ends on it.
    scroll->setContentPosition({0, 700});
    scroll->setVelocity({0, 3000});
    runFor(2);
    EXPECT_FLOAT_EQ(y(), 800);
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
}

TEST_F(ScrollRectTest, ElasticStretchesLessThanThePointerAndSettlesBack) {
    scroll->beginDrag();
    scroll->drag({0, -200});
    float stretched = y();
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -200);
    scroll->drag({0, -200});
    EXPECT_LT(y(), stretched);              // still follows the pointer
    EXPECT_LT(stretched - y(), 200 / 2.0f); // but ever slower
    scroll->endDrag();

    frames(3);
    EXPECT_LT(y(), 0); // pulled back over time, not at once
    runFor(1);
    EXPECT_NEAR(y(), 0, 1e-3f);
    EXPECT_NEAR(scroll->edgeOffset().y, 0, 1e-3f);
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
}

TEST_F(ScrollRectTest, InertiaDeceleratesByTheRatePerSecondOfGameTime) {
    scroll->beginDrag();
    dragFrames(20, {0, 10}); // 600 units per second
    scroll->endDrag();
    float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 400);
    EXPECT_LE(v0, 600.5f);
    float released = y();

    frames(60); // one second
    EXPECT_NEAR(scroll->velocity().y, v0 * scroll->decelerationRate, v0 * 1e-3f);
    float coasted = y() - released;
    // Coasting covers about v0 (1 - r) / ln(1/r) in the first second.
    float r = scroll->decelerationRate;
    EXPECT_NEAR(coasted, v0 * (1 - r) / std::log(1 / r), v0 * 0.02f);

    runFor(5);
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
    float rest = y();
    frames(10);
    EXPECT_FLOAT_EQ(y(), rest);
}

TEST_F(ScrollRectTest, NoInertiaStopsWhenTheDragEnds) {
    scroll->inertia = false;
    scroll->beginDrag();
    dragFrames(10, {0, 10});
    scroll->endDrag();
    float released = y();
    frames(30);
    EXPECT_FLOAT_EQ(y(), released);
}

TEST_F(ScrollRectTest, NormalizedPositionMapsToTheContentRange) {
    struct Case {
        float normalized;
        float anchoredY;
    };
    for (Case c : {Case{1, 0}, Case{0.25f, 600}, Case{0, 800}, Case{0.5f, 400}}) {
        scroll->setVerticalNormalizedPosition(c.normalized);
        EXPECT_FLOAT_EQ(y(), c.anchoredY) << c.normalized;
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalized, 1e-5f);
    }

    // Content shorter than the view rests on its pivot (top) side and cannot scroll.
    content->setSizeDelta({0, 300});
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollRectTest, ListenersHearEveryMoveUntilRemoved) {
    int calls = 0;
    Vec2 last{-1, -1};
    int id = scroll->addValueChangedListener([&](Vec2 n) {
        ++calls;
        last = n;
    });
    scroll->setContentPosition({0, 800});
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(last.y, 0);
    scroll->setContentPosition({0, 800}); // no move, no call
    EXPECT_EQ(calls, 1);
    scroll->removeValueChangedListener(id);
    scroll->setContentPosition({0, 0});
    EXPECT_EQ(calls, 1);
}

} // namespace

// A finger on the bar: a press that moves past the threshold drags the content and clicks nothing; a
// press that stays still is a click of what lies under it.
class ScrollRectInputTest : public mira::test::InputTest {};

TEST_F(ScrollRectInputTest, AFingerDragsTheContentAndADragIsNoClick) {
    // A bar 720 x 200 pixels at the bottom of the screen, its row of slots 2000 pixels long.
    Image* barPicture = picture("Bar", {360, 100}, {720, 200});
    Node* bar = &barPicture->node();
    Node* row = Node::createUi("Row", bar, {4000, 200});
    row->setAnchors({0, 0.5f}, {0, 0.5f});
    row->setPivot({0, 0.5f});
    auto* scroll = bar->addComponent<ScrollRect>();
    scroll->setContent(row);
    scroll->vertical = false;
    scroll->inertia = false;
    Node* slot = Node::createUi("Slot", row, {200, 200});
    slot->setAnchors({0, 0.5f}, {0, 0.5f});
    slot->setAnchoredPosition({200, 0}); // screen x 50..150
    slot->addComponent<Image>();
    auto* handler = slot->addComponent<mira::test::RecordingHandler>();

    tap({100, 100});
    EXPECT_EQ(handler->log, "duc") << "a still press clicks the slot";
    EXPECT_FLOAT_EQ(row->anchoredPosition().x, 0);

    handler->log.clear();
    Input::pointerDown(0, {100, 100});
    frames();
    for (int i = 1; i <= 10; ++i) {
        Input::pointerMove(0, {100.0f - 30.0f * float(i), 100});
        frames();
    }
    Input::pointerUp(0, {-200, 100});
    frames();
    EXPECT_EQ(handler->log, "dxu") << "the drag left the slot unclicked";
    EXPECT_NEAR(row->anchoredPosition().x, -600, 1.0f) << "300 pixels are 600 canvas units";

    // On the bar's own picture too, and back to the start it rests on its edge.
    Input::pointerDown(0, {300, 100});
    frames();
    for (int i = 1; i <= 10; ++i) {
        Input::pointerMove(0, {300.0f + 40.0f * float(i), 100});
        frames();
    }
    EXPECT_GT(row->anchoredPosition().x, 0) << "pulled past the left edge";
    Input::pointerUp(0, {700, 100});
    runFor(1.0);
    EXPECT_NEAR(row->anchoredPosition().x, 0, 1.0f) << "pulled back onto the left edge";
}
