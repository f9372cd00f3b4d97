/*
 * Drives an AnimationState by hand-picked time steps and checks its track times, completion events
 * and the pose it gives a skeleton. The state and the skeleton are built on the same parsed data
 * but meet only in pose(), so update() alone changes track times and no bones. A listener added in
 * SetUp records completions, which the tests count to tell a loop end, a one-shot end and a
 * replaced entry apart. The expected numbers rest on the fixture's lengths: idle 1 s, pop 0.5 s,
 * wave 2 s.
 */
#include "platform/skeleton/AnimationState.h"

#include "platform/skeleton/Skeleton.h"

#include "SkeletonFixtures.h"

using namespace engine;
using namespace skeletontest;

namespace {

class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.onComplete.add([this](const TrackEntry& e) {
            completions.push_back({e.animationName, e.loop});
        });
    }
    // Poses the skeleton as the components do.
    const Skeleton& pose() {
        // The reset must come first: a value the current animations don't key would otherwise keep
        // what an earlier pose left there.
        skeleton.setToSetupPose();
        state.apply(skeleton);
        skeleton.updateWorldTransforms();
        return skeleton;
    }
    float armRotation() { return pose().bones()[1].rotationDegrees; }
    void steps(int n, float seconds) {
        for (int i = 0; i < n; ++i)
            state.update(seconds);
    }

    std::shared_ptr<const SkeletonData> data = parseFixture();
    Skeleton skeleton{data};
    AnimationState state{data};
    std::vector<std::pair<std::string, bool>> completions; // name, loop
};

TEST_F(AnimationStateTest, ALoopingEntryCompletesEveryLoopWithItsLoopFlag) {
    ASSERT_TRUE(state.setAnimation(0, "idle", true));
    steps(6, 0.4f); // 2.4 s of a 1 s loop
    ASSERT_EQ(completions.size(), 2u);
    for (auto& [name, loop] : completions) {
        EXPECT_EQ(name, "idle");
        EXPECT_TRUE(loop);
    }
    // From 2.4 s to 4.1 s the track passes 3 s and 4 s, so one update must report two completions.
    // Track time itself keeps growing; only the pose wraps.
    state.update(1.7f); // across two loop ends in one step
    EXPECT_EQ(completions.size(), 4u);
    EXPECT_NEAR(state.current(0)->trackTimeSeconds, 4.1f, 1e-4);
    EXPECT_NEAR(pose().bones()[2].position.y, 1.0f, 1e-3) << "wrapped to 0.1 s";
}

TEST_F(AnimationStateTest, AOneShotCompletesOnceAndHoldsItsLastPose) {
    ASSERT_TRUE(state.setAnimation(0, "pop", false));
    state.update(0.3f);
    EXPECT_TRUE(completions.empty());
    state.update(0.3f);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0], std::make_pair(std::string("pop"), false));
    steps(10, 0.5f);
    EXPECT_EQ(completions.size(), 1u) << "exactly once";
    EXPECT_TRUE(state.current(0)->ended);
    EXPECT_FLOAT_EQ(armRotation(), 180) << "setup 90 + last key 90";
}

TEST_F(AnimationStateTest, SetAnimationReplacesWithoutCompletingTheOldEntry) {
    state.setAnimation(0, "wave", true);
    state.update(0.5f);
    auto pop = state.setAnimation(0, "pop", false);
    ASSERT_TRUE(pop);
    EXPECT_EQ(state.current(0), pop.get());
    EXPECT_EQ(pop->trackTimeSeconds, 0);
    const Skeleton& s = pose();
    EXPECT_EQ(s.bones()[2].scale, Vec2(2, 1)) << "what only the old animation keyed is back to setup";
    // At 0.5 s wave shows an attachment in this slot; pop doesn't key it, so the setup pose's
    // empty name returns.
    EXPECT_EQ(s.slots()[2].attachment, "");
    // Long enough to finish both: wave stood at 0.5 s of 2 s and would complete too if it still
    // ran.
    state.update(1.9f);
    ASSERT_EQ(completions.size(), 1u) << "only pop completes";
    EXPECT_EQ(completions[0].first, "pop");

    LogCapture log;
    EXPECT_FALSE(state.setAnimation(0, "missing", true));
    EXPECT_FALSE(state.setAnimation(-1, "pop", true));
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(state.current(0), pop.get()) << "a refused call leaves the track";
}

TEST_F(AnimationStateTest, AListenerMaySwitchTheTrackThatCompleted) {
    // The pop-in then idle pattern: the one-shot's completion starts the loop.
    state.onComplete.add([this](const TrackEntry& e) {
        if (e.animationName == "pop") state.setAnimation(e.trackIndex, "idle", true);
    });
    state.setAnimation(0, "pop", false);
    // Passes pop's end by 0.1 s. An entry set from the listener starts at 0 and gets none of that
    // rest, unlike a queued one.
    state.update(0.6f);
    ASSERT_EQ(state.current(0)->animationName, "idle");
    EXPECT_EQ(state.current(0)->trackTimeSeconds, 0);
    state.update(1.0f);
    EXPECT_EQ(completions.size(), 2u) << "pop once, then idle's first loop";
}

TEST_F(AnimationStateTest, AddAnimationQueuesAfterTheEndPlusItsDelay) {
    state.setAnimation(0, "pop", false); // 0.5 s
    auto idle = state.addAnimation(0, "idle", true, 0.25f);
    ASSERT_TRUE(idle);
    state.update(0.6f);
    EXPECT_EQ(state.current(0)->animationName, "pop");
    EXPECT_EQ(completions.size(), 1u);
    state.update(0.2f); // pop at 0.8 passes its start at 0.75
    ASSERT_EQ(state.current(0), idle.get());
    EXPECT_NEAR(idle->trackTimeSeconds, 0.05f, 1e-5) << "the rest of the step carries over";

    // Behind a looping entry it waits for the end of the loop in progress.
    state.setAnimation(1, "wave", true);
    state.update(0.5f);
    state.addAnimation(1, "pop", false, 0);
    // wave reaches 1.9 s, short of its loop end at 2 s; the next 0.2 s crosses it and lets pop in.
    state.update(1.4f);
    EXPECT_EQ(state.current(1)->animationName, "wave");
    state.update(0.2f);
    EXPECT_EQ(state.current(1)->animationName, "pop");
}

TEST_F(AnimationStateTest, OnAnEmptyTrackAQueuedEntryWaitsItsDelayUnposed) {
    auto pop = state.addAnimation(0, "pop", false, 0.5f);
    ASSERT_EQ(state.current(0), pop.get());
    state.update(0.25f);
    EXPECT_FLOAT_EQ(armRotation(), 90) << "not applied while waiting";
    // 0.75 s in total less the 0.5 s delay leaves pop at 0.25 s, halfway to its 90 degree key.
    state.update(0.5f);
    EXPECT_NEAR(armRotation(), 90 + 45, 1e-3);
    EXPECT_TRUE(completions.empty());
}

TEST_F(AnimationStateTest, HigherTracksOverrideAndTimeScaleSlowsOrFreezes) {
    state.setAnimation(0, "wave", true);
    state.setAnimation(1, "pop", false);
    state.timeScale = 0.5f;
    state.update(0.5f);
    EXPECT_FLOAT_EQ(state.current(0)->trackTimeSeconds, 0.25f);
    // Both tracks stand at 0.25 s, where wave alone would give 97.5 degrees.
    EXPECT_NEAR(armRotation(), 90 + 45, 1e-3) << "track 1's key wins over track 0's";
    EXPECT_NEAR(pose().bones()[1].position.x, 10.5f, 1e-4) << "track 0 still moves what track 1 leaves";
    state.timeScale = 0;
    state.update(10);
    EXPECT_FLOAT_EQ(state.current(0)->trackTimeSeconds, 0.25f);
    EXPECT_TRUE(completions.empty());
}

} // namespace
