/*
 * Runs tweens on real nodes by stepping engine frames, and checks values part-way, end values,
 * completion times and callbacks. Tweens are built through the Tweens functions and advance as
 * frames or runFor moves game time, so a test builds, runs for a while, then reads the node. The
 * ease curves are checked alone first; single tweens, kills and sequences follow. The last two
 * tests switch reduced motion on through a static call, not through the fixture, and so they
 * switch it off again before they end.
 */
#include "support/EngineTest.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/tween/MotionPolicy.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweens.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

class TweenTest : public mira::test::EngineTest {
protected:
    // Made on first use and shared by later calls in the same test. GoogleTest builds a new
    // fixture object for each test, so the next one starts with a node of its own.
    Node* node() {
        if (!node_) node_ = Node::createUi("n");
        return node_;
    }
    // Steps frames until the flag flips; returns game seconds taken.
    double timeUntil(const bool& flag, double limit = 10) {
        double start = Time::time();
        // The limit keeps a tween that never completes from hanging the run: the loop gives up and
        // the caller's time check fails. The flag is tested before each step, so one that is
        // already set gives 0.
        while (!flag && Time::time() - start < limit)
            frames(1);
        return Time::time() - start;
    }
    Node* node_ = nullptr;
};

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
    // The expected values follow from the usual formulas: out-quart at 0.5 is 1 - 0.5^4 = 0.9375,
    // and in-circ at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. In-back dips below 0, and out-back mirrors
    // it above 1.
    struct Case {
        EaseType ease;
        float at, expected;
    } cases[] = {
        {EaseType::Linear, 0.5f, 0.5f},
        {EaseType::InQuad, 0.5f, 0.25f},
        {EaseType::OutQuad, 0.5f, 0.75f},
        {EaseType::InCubic, 0.5f, 0.125f},
        {EaseType::OutQuart, 0.5f, 0.9375f},
        {EaseType::InCirc, 0.6f, 0.2f},
        {EaseType::InSine, 1.0f / 3, 1 - std::cos(3.14159265f / 6)},
        {EaseType::InBack, 0.5f, -0.0876975f},
        {EaseType::OutBack, 0.5f, 1.0876975f},
        {EaseType::OutBounce, 0.5f, 0.765625f},
        {EaseType::Unset, 0.5f, 0.75f}, // the default is out-quad
    };
    for (auto c : cases) {
        EXPECT_NEAR(Ease::evaluate(c.ease, c.at), c.expected, 1e-4) << int(c.ease);
        // Exact, unlike the line above: rounding at the two ends isn't tolerated, even for the
        // sine, back and bounce curves.
        EXPECT_EQ(Ease::evaluate(c.ease, 0), 0) << int(c.ease);
        EXPECT_EQ(Ease::evaluate(c.ease, 1), 1) << int(c.ease);
    }
    // Elastic overshoots past the end on the way.
    float peak = 0;
    for (int i = 1; i < 100; ++i)
        peak = std::max(peak, Ease::evaluate(EaseType::OutElastic, i / 100.0f));
    EXPECT_GT(peak, 1.0f);
}

TEST_F(TweenTest, EachKindEndsAtItsTargetAtTheRightTime) {
    // Each row builds one kind of tween with a given duration and tells whether the node has
    // arrived. Targets are compared with ==, so the last step must land on the target itself and
    // not on a sum of small steps close to it.
    struct Kind {
        const char* name;
        std::function<TweenPtr(Node&, float)> make;
        std::function<bool(Node&)> atTarget;
    } kinds[] = {
        {"moveLocal",
         [](Node& n, float d) {
             return Tweens::moveLocal(n, {10, 20, 0}, d);
         },
         [](Node& n) { return n.localPosition() == Vec3(10, 20, 0); }},
        {"move",
         [](Node& n, float d) {
             return Tweens::move(n, {-5, 5, 0}, d);
         },
         [](Node& n) { return n.position() == Vec3(-5, 5, 0); }},
        {"anchorPos",
         [](Node& n, float d) {
             return Tweens::anchorPos(n, {30, -40}, d);
         },
         [](Node& n) { return n.anchoredPosition() == Vec2(30, -40); }},
        {"anchorPosX", [](Node& n, float d) { return Tweens::anchorPosX(n, 7, d); },
         [](Node& n) { return n.anchoredPosition().x == 7; }},
        {"scale",
         [](Node& n, float d) {
             return Tweens::scale(n, {2, 3, 1}, d);
         },
         [](Node& n) { return n.localScale() == Vec3(2, 3, 1); }},
        {"rotateLocal",
         [](Node& n, float d) {
             return Tweens::rotateLocal(n, {0, 0, 90}, d);
         },
         [](Node& n) { return n.localEulerAngles().z == 90; }},
        {"value",
         [](Node& n, float d) {
             return Tweens::value(
                 0, 5, d,
                 [&n](float v) {
                     // A value tween only hands numbers to this callback, so the size check passes
                     // only if the final 5 has been delivered by the frame that completes.
                     n.setSizeDelta({v, v});
                 },
                 &n);
         },
         [](Node& n) { return n.sizeDelta() == Vec2(5, 5); }},
    };
    for (auto& k : kinds) {
        Node* n = Node::createUi(k.name);
        bool done = false;
        k.make(*n, 0.5f)->onComplete([&] { done = true; });
        double took = timeUntil(done);
        // The tolerance is far below a frame, so the tween must end on the very frame that reaches
        // half a second, not one later.
        EXPECT_NEAR(took, 0.5, 1e-6) << k.name;
        EXPECT_TRUE(k.atTarget(*n)) << k.name;
    }
}

TEST_F(TweenTest, TheEaseShapesTheWay) {
    node()->setAnchoredPosition({0, 0});
    Tweens::anchorPosX(*node(), 100, 1.0f)->setEase(EaseType::InQuad);
    runFor(0.5);
    // In-quad at half time is 0.5 x 0.5 = 0.25 of the way.
    EXPECT_NEAR(node()->anchoredPosition().x, 25, 0.5);
    Node* other = Node::createUi("o");
    Tweens::anchorPosX(*other, 100, 1.0f)->setEase(EaseType::OutBack);
    runFor(0.7);
    // At 0.7 out-back stands near 1.08, so x is about 108.
    EXPECT_GT(other->anchoredPosition().x, 100) << "out-back overshoots";
}

TEST_F(TweenTest, DelaysLoopsAndYoyo) {
    node()->setLocalScale({0, 0, 0});
    bool done = false;
    Tweens::scaleX(*node(), 1, 0.5f)->setDelay(0.25f)->onComplete([&] { done = true; });
    runFor(0.25);
    EXPECT_EQ(node()->localScale().x, 0);
    // The delay comes on top of the duration: 0.25 s are gone with the scale untouched, and the
    // full 0.5 s still lie ahead.
    EXPECT_NEAR(timeUntil(done), 0.5, 1e-6);

    Node* y = Node::createUi("y");
    bool yoyoDone = false;
    Tweens::anchorPosX(*y, 10, 0.5f)->setEase(EaseType::Linear)->setLoops(2, LoopType::Yoyo)->onComplete([&] {
        yoyoDone = true;
    });
    runFor(0.75);
    // Two loops of 0.5 s: at 0.75 the second, run backwards, is half done, so x is 5 on its way
    // from 10 to 0. An even number of yoyo loops thus completes at the starting value.
    EXPECT_NEAR(y->anchoredPosition().x, 5, 0.2) << "half way back";
    EXPECT_NEAR(timeUntil(yoyoDone), 0.25, 1e-6);
    EXPECT_EQ(y->anchoredPosition().x, 0);

    Node* r = Node::createUi("r");
    // A loop count of -1 has no end, so the tween must still be alive after two and a half loops.
    auto endless =
        Tweens::anchorPosX(*r, 10, 0.5f)->setEase(EaseType::Linear)->setLoops(-1, LoopType::Restart);
    runFor(1.25);
    EXPECT_NEAR(r->anchoredPosition().x, 5, 0.2) << "third loop, half way, restarted from 0";
    EXPECT_TRUE(endless->isAlive());
}

TEST_F(TweenTest, FullTurnRotationMakesWholeTurns) {
    Tweens::rotateLocal(*node(), {0, 0, 720}, 1.0f, RotateMode::FullTurn)->setEase(EaseType::Linear);
    runFor(0.5);
    // Angles aren't wrapped into 0 to 360: a full-turn tween counts on through 360 to 720.
    EXPECT_NEAR(node()->localEulerAngles().z, 360, 1);
    runFor(0.6);
    EXPECT_EQ(node()->localEulerAngles().z, 720);
    Node* s = Node::createUi("s");
    s->setLocalEulerAngles({0, 0, 350});
    Tweens::rotateLocal(*s, {0, 0, 10}, 1.0f)->setEase(EaseType::Linear);
    runFor(0.5);
    // From 350 to 10 the short way is +20, so half way is 360; the long way, -340, would show 180.
    EXPECT_NEAR(s->localEulerAngles().z, 360, 1) << "shortest way crosses 360";
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCallbacks) {
    int completed = 0;
    Tweens::anchorPosX(*node(), 100, 1.0f)->onComplete([&] { ++completed; });
    Tweens::scale(*node(), {2, 2, 2}, 1.0f)->onComplete([&] { ++completed; });
    runFor(0.5);
    float x = node()->anchoredPosition().x;
    // The result counts the tweens stopped, here the position and the scale one.
    EXPECT_EQ(Tweens::kill(*node()), 2);
    runFor(1.0);
    EXPECT_EQ(node()->anchoredPosition().x, x);
    EXPECT_EQ(completed, 0);
    Tweens::anchorPosX(*node(), 50, 1.0f)->onComplete([&] { ++completed; });
    // With true the tween is finished instead of dropped: the value jumps to the target and
    // onComplete runs inside the call, with no frame in between. The count of 1 also shows that
    // the two tweens killed earlier stay silent.
    Tweens::kill(*node(), true);
    EXPECT_EQ(node()->anchoredPosition().x, 50);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ATweenWhoseNodeDiedEndsQuietly) {
    bool done = false;
    Tweens::anchorPosX(*node(), 100, 1.0f)->onComplete([&] { done = true; });
    node()->destroy();
    // Runs well past the tween's 1 s, so a completion would have come by now; the runner must also
    // have let go of the entry.
    runFor(2.0);
    EXPECT_FALSE(done);
    EXPECT_EQ(engine().tweens().size(), 0u);
}

TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallback) {
    std::vector<std::pair<const char*, double>> events;
    double start = Time::time();
    // Returns a callback that notes its name and the time since the start. The name is copied
    // because the parameter is gone once mark returns; events is held by reference and outlives
    // the run below.
    auto mark = [&](const char* what) {
        return [&events, what, start] { events.push_back({what, Time::time() - start}); };
    };
    auto seq = Tweens::sequence();
    seq->append(Tweens::anchorPosX(*node(), 10, 0.2f)->onComplete(mark("x")));
    seq->join(Tweens::scaleY(*node(), 2, 0.4f)->onComplete(mark("scale")));
    seq->appendInterval(0.1f);
    seq->appendCallback(mark("callback"));
    seq->append(Tweens::anchorPosY(*node(), 5, 0.3f)->onComplete(mark("y")));
    seq->onComplete(mark("sequence"));
    // A joined member starts together with the one before it, so the first pair lasts max(0.2,
    // 0.4) = 0.4. The interval takes that to 0.5, where the callback sits, and y runs from 0.5 to
    // 0.8.
    EXPECT_FLOAT_EQ(seq->duration(), 0.8f);
    runFor(1.0);
    ASSERT_EQ(events.size(), 5u);
    const char* names[] = {"x", "scale", "callback", "y", "sequence"};
    // The last two share 0.8, so their order matters: a member's callback comes before that of its
    // sequence.
    double times[] = {0.2, 0.4, 0.5, 0.8, 0.8};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(events[i].first, names[i]);
        // An event is noticed on a frame and can be up to one frame late, hence the tolerance.
        EXPECT_NEAR(events[i].second, times[i], 1.0 / 60 + 1e-6) << names[i];
    }
    EXPECT_EQ(node()->anchoredPosition(), Vec2(10, 5));
    EXPECT_EQ(node()->localScale().y, 2);
}

TEST_F(TweenTest, ChainedStepsTakeTheSecondFromTheFirstsEnd) {
    // Two steps on one property in a sequence: the second starts where the first ended.
    node()->setLocalPosition({0, 0, 0});
    auto seq = Tweens::sequence();
    seq->append(Tweens::moveLocalY(*node(), 0.2f, 0.2f));
    seq->append(Tweens::moveLocalY(*node(), 0.0f, 0.2f)->setEase(EaseType::Linear));
    runFor(0.3);
    // At 0.3 s the second step is half done on its way from 0.2 to 0, so y is 0.1. Had it read its
    // start when it was built, it would run from 0 to 0 and show 0.
    EXPECT_NEAR(node()->localPosition().y, 0.1f, 0.02f);
    runFor(0.2);
    EXPECT_EQ(node()->localPosition().y, 0.0f);
}

TEST_F(TweenTest, PathMovesAtConstantSpeedThroughItsPoints) {
    node()->setPosition({0, 0, 0});
    bool done = false;
    Tweens::path(*node(), {{10, 0, 0}, {10, 10, 0}}, 1.0f)->setEase(EaseType::Linear)->onComplete([&] {
        done = true;
    });
    runFor(0.5);
    // The path begins at the node's own position, so it has two legs of 10. Half the time is half
    // the length, which is the corner at (10, 0).
    EXPECT_NEAR(node()->position().x, 10, 0.4);
    EXPECT_NEAR(node()->position().y, 0, 0.4);
    EXPECT_NEAR(timeUntil(done), 0.5, 1e-6);
    EXPECT_EQ(node()->position(), Vec3(10, 10, 0));
}

TEST_F(TweenTest, KillingASequenceByTheTargetOfItsFirstMember) {
    auto seq = Tweens::sequence();
    seq->append(Tweens::scale(*node(), {2, 2, 2}, 1.0f));
    runFor(0.2);
    // The sequence is given no target here, yet it is found through its member, and the two count
    // as one.
    EXPECT_EQ(Tweens::kill(*node()), 1);
    EXPECT_FALSE(seq->isAlive());
}

} // namespace

// Reduced motion changes what a tween shows, never when it ends: each case samples the x a tween from 0
// to 100 shows a third of the way through, and when its completion comes.
TEST_F(TweenTest, ReducedMotionCutsOrHoldsTheValueButKeepsTheTiming) {
    // Each tween lasts 0.6 s and is read at 0.2, so a linear one shows 100 / 3. With reduced
    // motion on, the plain rows change only where the curve overshoots, as back and elastic do;
    // those and the glide show the end value at once, while the flourish stays at its start.
    struct Case {
        const char* name;
        Motion motion;
        EaseType ease;
        bool reduced;
        float shownAtAThird; // NaN: somewhere strictly between the ends
    } cases[] = {
        {"plain, off", Motion::Plain, EaseType::Linear, false, 100.0f / 3},
        {"plain, reduced", Motion::Plain, EaseType::Linear, true, 100.0f / 3},
        {"springy, off", Motion::Plain, EaseType::OutBack, false, NAN},
        {"springy, reduced: a cut", Motion::Plain, EaseType::OutBack, true, 100},
        {"elastic, reduced: a cut", Motion::Plain, EaseType::OutElastic, true, 100},
        {"flourish, off", Motion::Flourish, EaseType::Linear, false, 100.0f / 3},
        {"flourish, reduced: held", Motion::Flourish, EaseType::Linear, true, 0},
        {"glide, reduced: a cut", Motion::Glide, EaseType::OutQuad, true, 100},
    };
    for (const auto& c : cases) {
        MotionPolicy::setReduced(c.reduced);
        Node* n = Node::createUi(c.name);
        bool done = false;
        Tweens::moveLocalX(*n, 100, 0.6f)->setEase(c.ease)->setMotion(c.motion)->onComplete([&done] {
            done = true;
        });
        runFor(0.2);
        // NaN equals nothing, itself included, so it has to be asked for with isnan. Out-back at a
        // third stands near 0.96, inside the open range.
        if (std::isnan(c.shownAtAThird)) {
            EXPECT_GT(n->localPosition().x, 0) << c.name;
            EXPECT_LT(n->localPosition().x, 100) << c.name;
        } else {
            EXPECT_NEAR(n->localPosition().x, c.shownAtAThird, 2.0f) << c.name;
        }
        EXPECT_FALSE(done) << c.name;
        EXPECT_NEAR(timeUntil(done), 0.4, 0.02) << c.name;
        // A held flourish doesn't jump to its target at the end either: x is still 0 after
        // completion.
        EXPECT_FLOAT_EQ(n->localPosition().x, c.motion == Motion::Flourish && c.reduced ? 0.0f : 100.0f)
            << c.name;
    }
    // The loop uses EXPECT and not ASSERT, so a failed case doesn't return early and this reset is
    // still reached.
    MotionPolicy::setReduced(false);
}

TEST_F(TweenTest, ASequencePassesItsMotionToItsMembersAndKeepsItsCallbacksOnTime) {
    MotionPolicy::setReduced(true);
    Node* shaken = node();
    Node* moved = Node::createUi("moved");
    auto shake = Tweens::sequence();
    shake->append(Tweens::rotateLocal(*shaken, {0, 0, 20}, 0.1f));
    // The motion is set after one append and before the next, so it must reach members added on
    // either side of the call.
    shake->setMotion(Motion::Flourish);
    shake->append(Tweens::rotateLocal(*shaken, {0, 0, -20}, 0.1f));
    // A member's own motion stays its own.
    shake->join(Tweens::moveLocalX(*moved, 50, 0.1f)->setMotion(Motion::Glide));
    // Stays -1 if the callback doesn't run, which puts the difference checked below far out of
    // range.
    double calledAt = -1;
    shake->appendCallback([&calledAt] { calledAt = Time::time(); });
    const double start = Time::time();
    runFor(0.15);
    EXPECT_NEAR(shaken->localEulerAngles().z, 0, 1e-3);
    // The joined glide starts with the second rotation at 0.1 s. At 0.15 it would be only part of
    // the way along; the cut already puts it at 50.
    EXPECT_FLOAT_EQ(moved->localPosition().x, 50);
    runFor(0.2);
    EXPECT_NEAR(shaken->localEulerAngles().z, 0, 1e-3);
    EXPECT_NEAR(calledAt - start, 0.2, 0.03);
    MotionPolicy::setReduced(false);
}
