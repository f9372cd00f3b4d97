#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <memory>

namespace engine {

// Plays one clip at a time with a volume, looping or once. Its state runs in game time: a clip played
// once stops being played after its length, also when nothing can be heard, so silent runs behave as
// audible ones. Playing a new clip (or the same one again) cuts what was playing.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    // Plays the clip when the source first starts (fields set right after adding it count).
    bool playOnAwake = false;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Another clip stops the source; the same one changes nothing.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to 0..1; applies at once.
    void setVolume(float volume);
    bool loop() const { return loop_; }
    // Takes effect at the next play.
    void setLoop(bool loop) { loop_ = loop; }

    // Resumes a paused source; otherwise starts the clip from its beginning. No clip: nothing.
    void play();
    // Keeps the position for play or unPause.
    void pause();
    // Resumes only a paused source.
    void unPause();
    void stop();
    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }
    // Playback position in seconds (for a looping clip, the time since it started).
    double positionSeconds() const;

protected:
    void start() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    void startOutput();
    void applyVolume() const;
    void loseMusic() { state_ = State::Stopped; }
    void releaseOutput();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    State state_ = State::Stopped;
    double resumedAt_ = 0; // game time of the last play or resume
    double offset_ = 0;    // seconds played before the last resume
    int channel_ = -1;
};

} // namespace engine
