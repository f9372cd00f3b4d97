/*
 * Opens and closes the mixer and shares out its channels and its one music stream. Opening happens
 * inside open(), or ahead of time on a worker thread whose result open() collects; either way an
 * Opening comes back and open() alone turns it into the state flags. Channel numbers and the music
 * owner are plain bookkeeping that also works while the mixer is closed. Loading a clip calls
 * open(), so setSilent() and openAhead() have to come before the first clip.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <string>

namespace engine {
namespace {
constexpr const char* kTag = "AUDIO";
constexpr int kFrequencyHz = 44100;
constexpr int kChunkFrames = 1024;
} // namespace

AudioSystem& AudioSystem::instance() {
    return Services::current().get<AudioSystem>();
}

AudioSystem::~AudioSystem() {
    close();
}

bool AudioSystem::openDriver(bool dummy) {
    // Override priority lets this hint win over an SDL_AUDIODRIVER environment variable.
    if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequencyHz, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
        // Undoes the init above, so a failed attempt leaves no extra count on the subsystem and a
        // successful one leaves exactly one for close() to undo.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

AudioSystem::Opening AudioSystem::openHere() const {
    Opening result;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (!forceSilent_) {
        result.device = openDriver(false);
        if (result.device) return result;
        // Saved before the dummy attempt, which can overwrite SDL's error text.
        result.deviceError = SDL_GetError();
    }
    result.dummy = openDriver(true);
    if (!result.dummy) result.dummyError = Mix_GetError();
    return result;
}

void AudioSystem::openAhead() {
    if (opened_ || opening_.valid() || forceSilent_) return;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // SDL's subsystems start and stop on the main thread; the other thread only opens and switches
    // drivers, which leaves them alone.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return; // open() tries again and reports
    // The lambda captures nothing and answers through the future, so the worker touches no member
    // of this object.
    opening_ = std::async(std::launch::async, [] {
        Opening result;
        result.device = Mix_OpenAudio(kFrequencyHz, MIX_DEFAULT_FORMAT, 2, kChunkFrames) == 0;
        if (result.device) return result;
        result.deviceError = SDL_GetError();
        // Stopping a driver that found no device can take long (it waits for its device watch).
        result.dummy = SDL_AudioInit("dummy") == 0 &&
                       Mix_OpenAudio(kFrequencyHz, MIX_DEFAULT_FORMAT, 2, kChunkFrames) == 0;
        if (!result.dummy) result.dummyError = SDL_GetError();
        return result;
    });
}

bool AudioSystem::open() {
    if (opened_) return mixerOpen_;
    // Set before the attempt, so a failure is remembered too: later calls return false at once
    // instead of trying the device again, until close() resets it.
    opened_ = true;
    const bool ahead = opening_.valid();
    const Opening result = ahead ? opening_.get() : openHere();
    // openAhead() started the subsystem and expected a mixer to keep it; with neither driver open,
    // close() would skip the matching quit, so it is done here. openHere() needs no such step
    // because openDriver() cleans up after itself.
    if (ahead && !result.device && !result.dummy) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (result.device) {
        mixerOpen_ = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        silent_ = driver && std::strcmp(driver, "dummy") == 0;
        Log::info(kTag, std::string("mixer open on ") + (driver ? driver : "?"));
    } else {
        if (!result.deviceError.empty())
            Log::warning(kTag, "no audio device (" + result.deviceError + "); playing silently");
        silent_ = true;
        mixerOpen_ = result.dummy;
        if (!mixerOpen_)
            Log::warning(kTag, "no dummy audio driver either (" + result.dummyError +
                                   "); only WAV clips load, without sound");
    }
    // Creates the channels numbered while the mixer was closed; a count of 3 makes 0, 1 and 2
    // usable.
    if (mixerOpen_ && channelCount_ > 0) Mix_AllocateChannels(channelCount_);
    return mixerOpen_;
}

void AudioSystem::close() {
    // A mixer still opening is taken first, so that it is closed too.
    if (opening_.valid()) open();
    if (!opened_) return;
    if (mixerOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();
    opened_ = mixerOpen_ = silent_ = false;
}

int AudioSystem::acquireChannel() {
    if (!freeChannels_.empty()) {
        int c = freeChannels_.back();
        freeChannels_.pop_back();
        return c;
    }
    // Numbers are handed out densely: with a count of 2 and none free, the caller gets 2 and the
    // count becomes 3. Released numbers are reused first, so the mixer grows only to the largest
    // number in use at once.
    int c = channelCount_++;
    if (mixerOpen_) Mix_AllocateChannels(channelCount_);
    return c;
}

void AudioSystem::releaseChannel(int channel) {
    if (channel < 0 || channel >= channelCount_) return;
    if (mixerOpen_) Mix_HaltChannel(channel);
    freeChannels_.push_back(channel);
}

void AudioSystem::takeMusic(AudioSource& source) {
    // Only the old owner's state changes here; its sound is cut when the new owner starts its own
    // music.
    if (musicOwner_ && musicOwner_ != &source) musicOwner_->loseMusic();
    musicOwner_ = &source;
}

void AudioSystem::releaseMusic(const AudioSource& source) {
    // A source that has already lost the stream can be stopped or destroyed without silencing the
    // new owner.
    if (musicOwner_ != &source) return;
    if (mixerOpen_) Mix_HaltMusic();
    musicOwner_ = nullptr;
}

} // namespace engine
