/*
 * Poses the shared fixture skeleton and compares the outcome with world coordinates worked out by
 * hand. A new Skeleton already has its setup pose and world transforms; the tests then edit bones,
 * slots or the skin in place. After a bone edit they call updateWorldTransforms before reading
 * world transforms or bounds, while skin and attachment changes are read back directly.
 */
#include "platform/skeleton/Skeleton.h"

#include "SkeletonFixtures.h"

using namespace engine;
using namespace skeletontest;

namespace {

TEST(SkeletonTest, WorldTransformsComposeDownTheChain) {
    Skeleton skeleton(parseFixture());
    const auto& arm = skeleton.bones()[1].world;
    const auto& hand = skeleton.bones()[2].world;
    // The arm turns 90°: its x axis points up.
    expectAffineNear(arm, {0, 1, -1, 0, 10, 0});
    // The hand sits 20 along the arm and is stretched 2x along it.
    Vec2 origin = hand.apply({0, 0}), alongX = hand.apply({1, 0}), alongY = hand.apply({0, 1});
    // A point (x, y) of the hand lies at (20 + 2x, y) in the arm, and the arm maps (x, y) to (10 -
    // y, x). So (1, 0) goes to (22, 0) and then (10, 22); (0, 1) goes to (20, 1) and then (9, 20).
    EXPECT_NEAR(origin.x, 10, 1e-4);
    EXPECT_NEAR(origin.y, 20, 1e-4);
    EXPECT_NEAR(alongX.x, 10, 1e-4);
    EXPECT_NEAR(alongX.y, 22, 1e-4);
    EXPECT_NEAR(alongY.x, 9, 1e-4);
    EXPECT_NEAR(alongY.y, 20, 1e-4);

    skeleton.findBone("arm")->rotationDegrees = 0;
    skeleton.updateWorldTransforms();
    // With the arm unturned the hand starts at 10 + 20 = 30, and one unit along its doubled x axis
    // adds 2.
    Vec2 moved = skeleton.bones()[2].world.apply({1, 0});
    EXPECT_NEAR(moved.x, 32, 1e-4) << "children follow their parent";
    EXPECT_NEAR(moved.y, 0, 1e-4);
}

TEST(SkeletonTest, SetupPoseRestoresBonesAndSlots) {
    Skeleton skeleton(parseFixture());
    skeleton.findBone("hand")->scale = {5, 5};
    skeleton.findSlot("arm")->color = Color::clear();
    ASSERT_TRUE(skeleton.setAttachment("fx", "star"));
    EXPECT_FALSE(skeleton.setAttachment("nope", "star"));
    skeleton.setToSetupPose();
    EXPECT_EQ(skeleton.findBone("hand")->scale, Vec2(2, 1));
    EXPECT_EQ(skeleton.findSlot("arm")->color, Color::rgba8(255, 0, 0, 128));
    EXPECT_EQ(skeleton.findSlot("fx")->attachment, "");
}

TEST(SkeletonTest, SkinsFallBackToDefaultAndUnknownSkinsAreRefused) {
    Skeleton skeleton(parseFixture());
    int arm = skeleton.data().findSlot("arm"), back = skeleton.data().findSlot("back");
    EXPECT_EQ(skeleton.attachment(arm)->size, Vec2(20, 8));
    ASSERT_TRUE(skeleton.setSkin("red"));
    EXPECT_EQ(skeleton.attachment(arm)->size, Vec2(22, 9)) << "the skin's own attachment";
    EXPECT_EQ(skeleton.attachment(back)->name, "body") << "not in the skin: from default";
    EXPECT_EQ(skeleton.attachment(skeleton.data().findSlot("fx")), nullptr) << "empty slot";
    // Returns true although no skin has the name; the lookup below is what then finds nothing. An
    // unknown slot, by contrast, gives false.
    ASSERT_TRUE(skeleton.setAttachment("fx", "unknown"));
    EXPECT_EQ(skeleton.attachment(skeleton.data().findSlot("fx")), nullptr) << "in no skin";

    LogCapture log;
    EXPECT_FALSE(skeleton.setSkin("blue"));
    // A refused skin leaves the former one in place.
    EXPECT_EQ(skeleton.skinName(), "red");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(SkeletonTest, BoundsHoldWhatThePoseShows) {
    Skeleton skeleton(parseFixture());
    auto expectRect = [](Rect got, Rect want) {
        EXPECT_NEAR(got.x, want.x, 1e-3);
        EXPECT_NEAR(got.y, want.y, 1e-3);
        EXPECT_NEAR(got.width, want.width, 1e-3);
        EXPECT_NEAR(got.height, want.height, 1e-3);
    };
    // The arm picture: 20 x 8 at 10 along the arm, turned 90 on a bone turned 90: lying across.
    expectRect(skeleton.bounds("arm"), {0, 6, 20, 8});
    // The body is 40 x 60 centred on (0, 5), so it spans -20 to 20 and -25 to 35; the arm's 0 to
    // 20 by 6 to 14 lies inside.
    expectRect(skeleton.bounds(), {-20, -25, 40, 60}); // the body holds the arm
    EXPECT_EQ(skeleton.bounds("fx"), Rect{}) << "an empty slot shows nothing";
    ASSERT_TRUE(skeleton.setAttachment("fx", "star"));
    skeleton.findBone("hand")->position = {60, 0};
    skeleton.updateWorldTransforms();
    // The hand sits 60 along the arm (up) and is stretched 2x along it: the star is 20 high, 10 wide.
    expectRect(skeleton.bounds("fx"), {5, 50, 10, 20});
    // The star now reaches y = 70, so the height grows to 70 + 25 = 95 while the width stays the
    // body's.
    expectRect(skeleton.bounds(), {-20, -25, 40, 95});
}

} // namespace
