#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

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
    static AudioSystem system;
    return system;
}

bool AudioSystem::openDriver(bool dummy) {
    if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequencyHz, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool AudioSystem::open() {
    if (opened_) return mixerOpen_;
    opened_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (!forceSilent_ && openDriver(false)) {
        mixerOpen_ = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        silent_ = driver && std::strcmp(driver, "dummy") == 0;
        Log::info(kTag, std::string("mixer open on ") + (driver ? driver : "?"));
    } else {
        if (!forceSilent_)
            Log::warning(kTag, std::string("no audio device (") + SDL_GetError() + "); playing silently");
        silent_ = true;
        mixerOpen_ = openDriver(true);
        if (!mixerOpen_)
            Log::warning(kTag, std::string("no dummy audio driver either (") + Mix_GetError() +
                                   "); only WAV clips load, without sound");
    }
    if (mixerOpen_ && channelCount_ > 0) Mix_AllocateChannels(channelCount_);
    return mixerOpen_;
}

void AudioSystem::close() {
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
    if (musicOwner_ && musicOwner_ != &source) musicOwner_->loseMusic();
    musicOwner_ = &source;
}

void AudioSystem::releaseMusic(const AudioSource& source) {
    if (musicOwner_ != &source) return;
    if (mixerOpen_) Mix_HaltMusic();
    musicOwner_ = nullptr;
}

} // namespace engine
