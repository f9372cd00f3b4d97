/*
 * Tracks playback in game time and mirrors it onto the mixer when that is open. The state, offset
 * and resume time change before any output call, so position and isPlaying() come out the same
 * with or without sound. A streamed clip uses the single music stream, which another source can
 * take over at any moment; a chunk uses a channel that is acquired at the first play and kept
 * across stops until releaseOutput().
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
double now() {
    return Engine::exists() ? Engine::current().time() : 0.0;
}
int mixerVolume(float v) {
    // Maps 0..1 to SDL_mixer's 0..128, so 0.5 gives 64.
    return int(std::lround(v * MIX_MAX_VOLUME));
}
} // namespace

AudioSource::~AudioSource() {
    releaseOutput();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    // NaN is tested first because std::clamp would let it through; it becomes silence.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (state_ != State::Stopped) applyVolume();
}

void AudioSource::applyVolume() const {
    auto& system = AudioSystem::instance();
    if (!system.isMixerOpen()) return;
    if (system.ownsMusic(*this)) Mix_VolumeMusic(mixerVolume(volume_));
    if (channel_ >= 0) Mix_Volume(channel_, mixerVolume(volume_));
}

void AudioSource::play() {
    if (state_ == State::Paused) {
        unPause();
        return;
    }
    stop();
    if (!clip_ || clip_->isEmpty()) return;
    state_ = State::Playing;
    offset_ = 0;
    resumedAt_ = now();
    startOutput();
}

void AudioSource::startOutput() {
    auto& system = AudioSystem::instance();
    if (clip_->isStreamed()) {
        system.takeMusic(*this);
        if (!system.isMixerOpen()) return;
        Mix_VolumeMusic(mixerVolume(volume_));
        // The two play calls count differently: music takes the number of plays, so once is 1,
        // while a channel takes the number of repeats, so once is 0. In both, -1 loops without
        // end.
        Mix_PlayMusic(clip_->music(), loop_ ? -1 : 1);
        return;
    }
    if (!clip_->chunk()) return;
    if (channel_ < 0) channel_ = system.acquireChannel();
    if (!system.isMixerOpen()) return;
    Mix_Volume(channel_, mixerVolume(volume_));
    Mix_PlayChannel(channel_, clip_->chunk(), loop_ ? -1 : 0);
}

void AudioSource::pause() {
    if (!isPlaying()) return;
    // Read before the state changes, since positionSeconds() returns the old offset_ for a paused
    // source.
    offset_ = positionSeconds();
    state_ = State::Paused;
    auto& system = AudioSystem::instance();
    if (!system.isMixerOpen()) return;
    if (system.ownsMusic(*this)) Mix_PauseMusic();
    if (channel_ >= 0) Mix_Pause(channel_);
}

void AudioSource::unPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    resumedAt_ = now();
    auto& system = AudioSystem::instance();
    if (!system.isMixerOpen()) return;
    applyVolume();
    if (system.ownsMusic(*this)) Mix_ResumeMusic();
    if (channel_ >= 0) Mix_Resume(channel_);
}

void AudioSource::stop() {
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    offset_ = 0;
    auto& system = AudioSystem::instance();
    if (system.ownsMusic(*this)) system.releaseMusic(*this);
    if (channel_ >= 0 && system.isMixerOpen()) Mix_HaltChannel(channel_);
}

double AudioSource::positionSeconds() const {
    switch (state_) {
    case State::Stopped:
        return 0;
    case State::Paused:
        return offset_;
    case State::Playing:
        break;
    }
    // Played at 10 s and paused at 12 s, offset_ is 2; resumed at 20 s, the position at 21 s is 2
    // + 1 = 3.
    return offset_ + std::max(0.0, now() - resumedAt_);
}

bool AudioSource::isPlaying() const {
    if (state_ != State::Playing || !clip_) return false;
    // A little slack so a clip of exactly n frames ends in frame n, not n + 1.
    constexpr double kSlackSeconds = 1e-6;
    // A clip that runs out leaves state_ at Playing; only this comparison tells that it has ended.
    // positionSeconds() therefore goes on growing past the length until the source is stopped or
    // played again.
    return loop_ || positionSeconds() + kSlackSeconds < clip_->lengthSeconds();
}

void AudioSource::start() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    releaseOutput();
}

void AudioSource::releaseOutput() {
    stop();
    auto& system = AudioSystem::instance();
    system.releaseMusic(*this);
    if (channel_ >= 0) system.releaseChannel(channel_);
    // Both onDestroy() and the destructor come through here; the reset keeps the second pass from
    // returning the channel twice, which would hand one number to two sources.
    channel_ = -1;
}

} // namespace engine
