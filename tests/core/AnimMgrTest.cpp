// The curtain of the scene switch over the screen shapes the game runs on.
#include "support/EngineTest.h"

#include "core/AnimMgr.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/tween/MotionPolicy.h"
#include "platform/ui/Image.h"

#include <string>

using namespace engine;

namespace {

// Tests create their own AnimMgr and destroy its node at the end. The screen size is global, so
// TearDown puts it back to 720x1280 for whatever runs next.
class AnimMgrTest : public mira::test::EngineTest {
protected:
    void TearDown() override {
        Screen::setSize(720, 1280);
        EngineTest::TearDown();
    }
    // Where a slot's picture is, in canvas units from the screen's centre.
    static Rect slotRect(SkeletonGraphic& curtain, const std::string& slotName) {
        // The transforms are updated first so that the bounds belong to the current pose. Bounds
        // come in the skeleton's own units, and the node's scale turns them into canvas units: a
        // width of 100 at scale 1.5 is 150. The x scale serves both axes, so the node must be
        // scaled evenly.
        Skeleton& skeleton = *curtain.skeleton();
        skeleton.updateWorldTransforms();
        const Rect r = skeleton.bounds(slotName);
        const float grow = curtain.node().localScale().x;
        return {r.x * grow, r.y * grow, r.width * grow, r.height * grow};
    }
};

TEST_F(AnimMgrTest, ClosedTheCurtainCoversEveryScreenAndOpenNothingOfItIsLeft) {
    // Width over height is about 0.56, 0.46 and 0.75, so the curtain meets a narrower and a wider
    // shape than 720x1280.
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size is set before the manager is created, and each shape gets a new manager, so no
        // layout carries over.
        Screen::setSize(w, h);
        AnimMgr* mgr = AnimMgr::create(nullptr);
        SkeletonGraphic& curtain = *mgr->switchSceneAnim;
        ASSERT_TRUE(curtain.isValid());
        // With the origin in the centre, the screen edges lie at minus and plus half the node's
        // size.
        const Vec2 half = mgr->node().size() / 2;

        mgr->PlaySwitchSceneAnimClose();
        runFor(0.7);
        ASSERT_TRUE(curtain.node().activeInHierarchy());
        const Rect left = slotRect(curtain, "left"), right = slotRect(curtain, "right");
        EXPECT_GE(left.xMax(), right.xMin()) << "the halves meet";
        EXPECT_LE(left.xMin(), -half.x);
        EXPECT_GE(right.xMax(), half.x);
        for (const Rect& r : {left, right}) {
            EXPECT_LE(r.yMin(), -half.y) << "down to the bottom edge";
            EXPECT_GE(r.yMax(), half.y) << "up to the top edge";
        }

        mgr->PlaySwitchSceneAnimOpen();
        runFor(0.9);
        EXPECT_FALSE(curtain.node().activeInHierarchy()) << "open, it is hidden";
        // The node is hidden by now, but its skeleton keeps the last pose, so these bounds tell
        // where the pieces were when the curtain went out of sight.
        EXPECT_GE(slotRect(curtain, "top").yMin(), half.y) << "and its valance had left the screen";
        EXPECT_LE(slotRect(curtain, "left").xMax(), -half.x);
        EXPECT_GE(slotRect(curtain, "right").xMin(), half.x);

        mgr->PlaySwitchSceneAnimClose();
        frames(1);
        EXPECT_TRUE(curtain.node().activeInHierarchy()) << "closing shows it again";
        mgr->node().destroyImmediate();
    }
}

// With reduced motion the halves never slide: a cover fades in over the whole screen, quickly, and out
// again, and is hidden once open.
TEST_F(AnimMgrTest, WithReducedMotionACoverFadesInsteadOfTheSlidingHalves) {
    MotionPolicy::setReduced(true);
    AnimMgr* mgr = AnimMgr::create(nullptr);
    Image& cover = *mgr->cover;
    mgr->PlaySwitchSceneAnimClose();
    // The extra 0.05 seconds carries the run past the end of the fade, so the alpha must have
    // reached exactly 1.
    runFor(AnimMgr::fadeSeconds + 0.05);
    EXPECT_TRUE(cover.node().activeInHierarchy());
    EXPECT_FLOAT_EQ(cover.color().a, 1) << "covering";
    EXPECT_EQ(cover.node().size(), mgr->node().size()) << "the whole screen";
    EXPECT_FALSE(mgr->switchSceneAnim->node().activeInHierarchy()) << "no halves";
    mgr->PlaySwitchSceneAnimOpen();
    // Halfway through, the alpha must lie between the two ends. The wide band from 0.1 to 0.9
    // leaves room for easing and for the length of a frame.
    runFor(AnimMgr::fadeSeconds / 2);
    EXPECT_GT(cover.color().a, 0.1f);
    EXPECT_LT(cover.color().a, 0.9f) << "a fade, not a cut";
    runFor(AnimMgr::fadeSeconds);
    EXPECT_FALSE(cover.node().activeInHierarchy()) << "open, it is hidden";
    // The same manager is used again, so the policy has to be read at each close and not once at
    // creation. The policy is global too, and this line also puts it back for other tests.
    MotionPolicy::setReduced(false);
    mgr->PlaySwitchSceneAnimClose();
    frames(1);
    EXPECT_FALSE(cover.node().activeInHierarchy());
    EXPECT_TRUE(mgr->switchSceneAnim->node().activeInHierarchy()) << "the halves again without it";
    mgr->node().destroyImmediate();
}

} // namespace
