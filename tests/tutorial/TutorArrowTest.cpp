/*
 * Checks the pointing arrow's geometry and its looping animation. A fresh arrow node with a child
 * icon is built before each test; Show is then called and the stored start and end points, the
 * node's position and turn, and the icon's squash are read back. The loop tests advance engine
 * time with runFor, so they depend on the arrow's timing constants.
 */
#include "tutorial/TutorArrow.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "support/EngineTest.h"

#include <cmath>
#include <numbers>

using namespace engine;

namespace {

class TutorArrowTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Node* n = Node::createUi("Arrow");
        head = Node::createUi("Icon", n);
        arrow = n->addComponent<TutorArrow>();
        frames();
    }
    Node& self() { return arrow->node(); }
    // The node's up axis in its parent's frame.
    Vec2 upAxis() {
        // Turning (0, 1) counterclockwise by the z angle gives (-sin a, cos a); at 90 degrees the
        // arrow points left, (-1, 0).
        const float a = self().localEulerAngles().z * std::numbers::pi_v<float> / 180.0f;
        return {-std::sin(a), std::cos(a)};
    }
    TutorArrow* arrow = nullptr;
    Node* head = nullptr;
};

TEST_F(TutorArrowTest, DirectionsPlaceTheTravelBeforeTheTargetAndTurnTheArrowAlongIt) {
    const Vec2 target{100, 50};
    const Vec2 travel{300, 270};
    struct Case {
        int direction;
        Vec2 d;
    } cases[] = {
        {TutorArrow::FaceUp, {0, 1}},
        {TutorArrow::FaceBot, {0, -1}},
        {TutorArrow::FaceBotRight, {0.5f, -0.5f}},
        {TutorArrow::FaceBotLeft, {-0.5f, -0.5f}},
        {7, {0, 1}}, // unknown values point up
        {-1, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        arrow->Show(target, travel, c.direction);
        EXPECT_FLOAT_EQ(arrow->faceDir.x, c.d.x);
        EXPECT_FLOAT_EQ(arrow->faceDir.y, c.d.y);
        // Both travel distances are measured back from the target against the direction. The
        // diagonals are not unit vectors: for FaceBotRight and 300 the start is (100 - 150, 50 +
        // 150) = (-50, 200), about 212 units away.
        const Vec2 start = target - c.d * travel.x, end = target - c.d * travel.y;
        EXPECT_FLOAT_EQ(arrow->startMovePos.x, start.x);
        EXPECT_FLOAT_EQ(arrow->startMovePos.y, start.y);
        EXPECT_FLOAT_EQ(arrow->endMovePos.x, end.x);
        EXPECT_FLOAT_EQ(arrow->endMovePos.y, end.y);
        EXPECT_FLOAT_EQ(self().anchoredPosition().x, start.x);
        EXPECT_FLOAT_EQ(self().anchoredPosition().y, start.y);
        // Rotation carries no length, so the diagonal is normalised before it is compared with the
        // up axis.
        const Vec2 unit = c.d * (1.0f / c.d.length());
        EXPECT_NEAR(upAxis().x, unit.x, 1e-5f);
        EXPECT_NEAR(upAxis().y, unit.y, 1e-5f);
    }
}

TEST_F(TutorArrowTest, MovesInSquashesAndMovesBackForEver) {
    arrow->Show({0, 0}, {300, 100}, TutorArrow::FaceBot); // from (0, 300) to (0, 100)
    const float loop = 2 * TutorArrow::moveSeconds + 2 * TutorArrow::squashSeconds;
    for (int pass : {0, 1, 10}) {
        SCOPED_TRACE(pass);
        // Check times are absolute on the engine clock, hence the subtraction of Time::time()
        // below; waiting errors do not add up by pass 10.
        const double base = pass * loop;
        // Half-way through the first squash leg: at the end point, the head already squashing.
        runFor(base + 0.55 - Time::time());
        EXPECT_FLOAT_EQ(self().anchoredPosition().y, 100);
        EXPECT_LT(head->localScale().y, 1.0f);
        EXPECT_GT(head->localScale().y, TutorArrow::squashScaleY - 1e-4f);
        // The squash has gone back to full height and the arrow is on its way out.
        runFor(base + 0.95 - Time::time());
        EXPECT_FLOAT_EQ(head->localScale().y, 1.0f);
        EXPECT_GT(self().anchoredPosition().y, 100);
        EXPECT_LT(self().anchoredPosition().y, 300);
    }
}

TEST_F(TutorArrowTest, ShowingAgainRestartsFromAFullSizeHead) {
    arrow->Show({0, 0}, {300, 100}, TutorArrow::FaceBot);
    runFor(0.55);
    ASSERT_LT(head->localScale().y, 1.0f);
    // Hidden in mid-squash, so Show has to reactivate the node as well as reset the head.
    self().setActive(false);
    arrow->Show({50, 0}, {200, 100}, TutorArrow::FaceUp);
    EXPECT_TRUE(self().activeSelf());
    EXPECT_FLOAT_EQ(head->localScale().y, 1.0f);
    EXPECT_EQ(Tweens::countOf(self()), 1) << "one loop, the old one stopped";
    // The new guide runs from (50, -200) to (50, -100), so partway through y lies between the two.
    runFor(0.2);
    EXPECT_FLOAT_EQ(self().anchoredPosition().x, 50);
    EXPECT_LT(self().anchoredPosition().y, -100);
    EXPECT_GT(self().anchoredPosition().y, -200);
}

} // namespace
