/*
 * Applies single animations to a skeleton at chosen times, with no AnimationState between, and
 * compares the resulting bone and slot values with hand-worked ones. Each pose starts from the
 * setup pose, since keys are combined with setup values and unkeyed values are left as they are.
 * The checks read local bone values, so world transforms are never updated here.
 */
#include "platform/skeleton/Animation.h"

#include "platform/skeleton/Skeleton.h"

#include "SkeletonFixtures.h"

using namespace engine;
using namespace skeletontest;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    Skeleton skeleton{parseFixture()};
    // Looked up through skeleton, so it must be declared after it: members are initialised in
    // declaration order.
    const Animation& wave = *skeleton.data().findAnimation("wave");
    void poseAt(const Animation& animation, float t, bool loop) {
        skeleton.setToSetupPose();
        animation.apply(skeleton, t, loop);
    }
};

TEST_F(AnimationTest, BoneKeysInterpolateAsOffsetsFromTheSetupPose) {
    struct Case {
        float time;
        float armRotation; // setup 90 + key
        Vec2 armPosition;  // setup (10, 0) + key
        Vec2 handScale;    // setup (2, 1) * key
    };
    // Row 1.75 traced: the arm turns from 120 at 1 s back to 90 at 2 s, so a quarter of the 30
    // degrees is left, 97.5. Its position moves by (2, -1) per second, giving (10 + 3.5, -1.75).
    const Case cases[] = {
        {0.0f, 90, {10, 0}, {2, 1}}, // scale before its first key: the first value
        {0.5f, 105, {11, -0.5f}, {2, 1}},
        {1.0f, 120, {12, -1}, {4, 0.75f}},          // halfway between the scale keys
        {1.75f, 97.5f, {13.5f, -1.75f}, {6, 0.5f}}, // scale after its last key: the last value
        {2.0f, 90, {14, -2}, {6, 0.5f}},
    };
    for (const Case& c : cases) {
        poseAt(wave, c.time, false);
        const auto& arm = *skeleton.findBone("arm");
        const auto& hand = *skeleton.findBone("hand");
        EXPECT_NEAR(arm.rotationDegrees, c.armRotation, 1e-4) << "t=" << c.time;
        EXPECT_NEAR(arm.position.x, c.armPosition.x, 1e-4) << "t=" << c.time;
        EXPECT_NEAR(arm.position.y, c.armPosition.y, 1e-4) << "t=" << c.time;
        EXPECT_NEAR(hand.scale.x, c.handScale.x, 1e-4) << "t=" << c.time;
        EXPECT_NEAR(hand.scale.y, c.handScale.y, 1e-4) << "t=" << c.time;
        EXPECT_EQ(hand.position, Vec2(20, 0)) << "unkeyed values keep the setup pose";
    }
}

TEST_F(AnimationTest, SlotKeysSwitchAttachmentsAndBlendColours) {
    struct Case {
        float time;
        const char* fx;
        float armColor; // every channel of the arm slot
    };
    // The colour fades evenly from 1 to 0 over the first second, while attachments switch in one
    // step exactly at their key's time. The rows just before 0.5 and 1.5 pin that down.
    const Case cases[] = {
        {0.49f, "", 0.51f}, // before the first attachment key: the setup attachment
        {0.5f, "star", 0.5f},
        {1.49f, "star", 0.0f},
        {1.5f, "", 0.0f}, // a null key hides the slot
    };
    for (const Case& c : cases) {
        poseAt(wave, c.time, false);
        EXPECT_EQ(skeleton.findSlot("fx")->attachment, c.fx) << "t=" << c.time;
        Color arm = skeleton.findSlot("arm")->color;
        EXPECT_NEAR(arm.r, c.armColor, 1e-4) << "t=" << c.time;
        EXPECT_NEAR(arm.g, c.armColor, 1e-4) << "t=" << c.time;
        EXPECT_NEAR(arm.a, c.armColor, 1e-4) << "t=" << c.time;
    }
}

TEST_F(AnimationTest, LoopingWrapsAtTheDurationAndOneShotsHoldTheEnd) {
    EXPECT_FLOAT_EQ(wave.localTime(2.5f, true), 0.5f);
    // An exact multiple of the 2 s length wraps to the start, not the end. A negative time is held
    // at 0 even when looping, rather than wrapped back to 1 s.
    EXPECT_FLOAT_EQ(wave.localTime(4.0f, true), 0.0f);
    EXPECT_FLOAT_EQ(wave.localTime(2.5f, false), 2.0f);
    EXPECT_FLOAT_EQ(wave.localTime(-1.0f, true), 0.0f);

    poseAt(wave, 0.5f, true);
    float atHalf = skeleton.findBone("arm")->rotationDegrees;
    poseAt(wave, 2.5f, true);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->rotationDegrees, atHalf);
    EXPECT_EQ(skeleton.findSlot("fx")->attachment, "star");

    const Animation& pop = *skeleton.data().findAnimation("pop");
    // Far past pop's 0.5 s, so the last key of 90 is added to the setup rotation of 90.
    poseAt(pop, 7.0f, false);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->rotationDegrees, 180);
}

} // namespace
