/*
 * Plays short generated clips through an AudioSource and checks its state as game time advances.
 * SetUp switches the audio system to silent and writes two files, which the tests load as clips
 * and hand to the source. The timing tests call runFor with spans a little below and a little
 * above a clip's length, so each bound has a margin for the frame step. Nothing is listened to:
 * the evidence is the source's playing and paused flags, its position and the log.
 */
#include "platform/audio/AudioFixtures.h"
#include "support/EngineTest.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Node.h"

using namespace engine;

namespace {

class AudioSourceTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioSystem::instance().setSilent(true);
        root.writeWav("Audio/half.wav", 0.5);
        // A different rate and channel count from the first file, so a length worked out with a
        // fixed format would be wrong for one of them.
        root.writeWav("Audio/quarter.wav", 0.25, 44100, 2);
        source = Node::create("speaker")->addComponent<AudioSource>();
    }
    mira::test::AudioRoot root{"audio-source"};
    // Belongs to the node it was added to; the fixture only borrows it.
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipsLoadFromResourcePathsWithTheirLength) {
    struct Case {
        const char* path;
        double seconds;
    };
    // A path given with its own extension names the same file.
    for (Case c : {Case{"Audio/half", 0.5}, Case{"Audio/quarter", 0.25}, Case{"Audio/half.wav", 0.5}}) {
        auto clip = AudioClip::load(c.path);
        EXPECT_FALSE(clip->isEmpty()) << c.path;
        // The name stays as the caller gave it, extension included, even where two names lead to
        // the same file.
        EXPECT_EQ(clip->name(), c.path);
        EXPECT_NEAR(clip->lengthSeconds(), c.seconds, 0.002) << c.path;
    }
}

TEST_F(AudioSourceTest, AMissingOrBrokenClipIsEmptyWithOneLogLine) {
    // Starts with the right four letters but has no valid header after them, so the file is found
    // and then fails to decode. "Audio/none" covers the case of no file at all.
    root.writeText("Audio/broken.wav", "RIFF? not a sound");
    for (const char* path : {"Audio/none", "Audio/broken"}) {
        // A fresh log for each path, so the count of one covers this load alone.
        mira::test::AudioLog log;
        auto clip = AudioClip::load(path);
        EXPECT_TRUE(clip->isEmpty()) << path;
        EXPECT_EQ(clip->lengthSeconds(), 0);
        EXPECT_EQ(log.lines.size(), 1u) << path;
        // An empty clip is accepted by the source, and play() on it simply does not start.
        source->setClip(clip);
        source->play();
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_F(AudioSourceTest, AOneShotStopsAfterItsLengthInGameTime) {
    source->setClip(AudioClip::load("Audio/half"));
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // The clip lasts 0.5 s: at 0.45 it still plays, at 0.55 it has ended without a call to stop().
    runFor(0.45);
    EXPECT_TRUE(source->isPlaying());
    runFor(0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopingSourceKeepsPlaying) {
    source->setClip(AudioClip::load("Audio/quarter"));
    source->setLoop(true);
    source->play();
    // Four times the clip's 0.25 s, so the source must have wrapped round several times.
    runFor(1.0);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayResumesIt) {
    source->setClip(AudioClip::load("Audio/half"));
    source->play();
    runFor(0.3);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Far longer than the 0.2 s left in the clip, so the position would have run out if time still
    // counted during a pause.
    runFor(2.0);
    EXPECT_NEAR(source->positionSeconds(), 0.3, 0.02);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // Picks up from 0.3: 0.45 is still inside the clip, and the 0.1 after it makes 0.55, past the
    // end.
    runFor(0.15);
    EXPECT_TRUE(source->isPlaying());
    runFor(0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ANewClipOrAReplayCutsWhatWasPlaying) {
    auto half = AudioClip::load("Audio/half");
    source->setClip(half);
    source->play();
    runFor(0.3);
    source->play(); // the same clip again starts over
    EXPECT_NEAR(source->positionSeconds(), 0.0, 1e-9);
    // Without the restart the source would be at 0.6, beyond the 0.5 s clip; still playing proves
    // that it began again from zero.
    runFor(0.3);
    EXPECT_TRUE(source->isPlaying());

    source->setClip(half); // the same clip changes nothing
    EXPECT_TRUE(source->isPlaying());
    // A different clip stops the source and does not start by itself, so play() is needed again.
    // 0.3 s then outlasts the 0.25 s clip.
    source->setClip(AudioClip::load("Audio/quarter"));
    EXPECT_FALSE(source->isPlaying());
    source->play();
    runFor(0.3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndPlayOnAwakeStartsAtStart) {
    // Values outside 0 to 1 are pulled to the nearer end instead of being refused.
    source->setVolume(1.7f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->setVolume(-2.0f);
    EXPECT_EQ(source->volume(), 0.0f);

    auto* other = Node::create("autoplay")->addComponent<AudioSource>();
    EXPECT_FALSE(other->playOnAwake);
    // Flag and clip are both set before the first frame, which is when the component starts and
    // acts on them.
    other->playOnAwake = true;
    other->setClip(AudioClip::load("Audio/half"));
    frames(1);
    EXPECT_TRUE(other->isPlaying());
    // Deactivating the node silences its source with no call to stop().
    other->node().setActive(false);
    EXPECT_FALSE(other->isPlaying());
}

} // namespace
