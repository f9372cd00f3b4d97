/*
 * Turns audio files and in-memory bytes into clips. load() resolves a resource path and passes the
 * file to loadFile(), which chooses by extension and mixer state: a whole chunk for WAV, a music
 * stream for the rest, and only a measured length for WAV without a mixer. Both loaders open the
 * AudioSystem first, because its outcome decides how the data is read. A failed load still returns
 * a clip, an empty one, so callers test isEmpty() and not the pointer.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine {
namespace {

constexpr const char* kTag = "AUDIO";

// Divides by the mixer's output format, not the file's, because loading converts the samples to
// it. At 44100 Hz, 2 channels and 16 bits a second takes 176400 bytes, so a chunk of 88200 bytes
// lasts 0.5 s.
double chunkSeconds(const Mix_Chunk& chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
    double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return bytesPerSecond > 0 ? chunk.alen / bytesPerSecond : 0;
}

// Without a mixer a WAV still says how long it is, so silent runs keep their timing.
bool readWavLength(SDL_RWops* rw, double& seconds) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw on success and on failure, so callers must not use or close it
    // afterwards.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) return false;
    double bytesPerSecond = double(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    seconds = bytesPerSecond > 0 ? length / bytesPerSecond : 0;
    SDL_FreeWAV(buffer);
    return true;
}

std::string lowerExtension(const std::string& filePath) {
    std::string ext = std::filesystem::path(filePath).extension().string();
    // Makes "Find.WAV" count as a WAV. The lambda takes unsigned char because std::tolower is
    // undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

} // namespace

AudioClip::~AudioClip() {
    // Freeing halts whatever still plays the clip.
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
}

std::shared_ptr<AudioClip> AudioClip::load(std::string_view path) {
    std::string file = Resources::resolve(path, {".wav", ".ogg", ".mp3"});
    if (file.empty()) {
        Log::warning(kTag, "no audio resource \"" + std::string(path) +
                               "\" (.wav, .ogg or .mp3); add it to the resources");
        return std::make_shared<AudioClip>(std::string(path));
    }
    return loadFile(file, std::string(path));
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& filePath, std::string name) {
    auto clip = std::make_shared<AudioClip>(std::move(name));
    bool mixer = AudioSystem::instance().open();
    bool streamed = lowerExtension(filePath) != ".wav";
    if (mixer && streamed) {
        clip->music_ = Mix_LoadMUS(filePath.c_str());
        // Mix_MusicDuration returns a negative value when it cannot tell the length; that becomes
        // 0.
        if (clip->music_) clip->lengthSeconds_ = std::max(0.0, Mix_MusicDuration(clip->music_));
    } else if (mixer) {
        clip->chunk_ = Mix_LoadWAV(filePath.c_str());
        if (clip->chunk_) clip->lengthSeconds_ = chunkSeconds(*clip->chunk_);
    } else if (!streamed) {
        SDL_RWops* rw = SDL_RWFromFile(filePath.c_str(), "rb");
        // Such a clip counts as loaded although it has neither chunk nor music: sources can time
        // it but have nothing to output.
        clip->loaded_ = rw && readWavLength(rw, clip->lengthSeconds_);
        if (!clip->loaded_)
            Log::warning(kTag, "cannot read " + filePath + ": " + SDL_GetError() + "; use a valid WAV");
        return clip;
    }
    clip->loaded_ = clip->chunk_ || clip->music_;
    if (!clip->loaded_)
        Log::warning(kTag, "cannot decode " + filePath + " (" + (mixer ? Mix_GetError() : "no mixer") +
                               "); use WAV, OGG or MP3");
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::loadBytes(std::span<const std::uint8_t> bytes, std::string name) {
    auto clip = std::make_shared<AudioClip>(std::move(name));
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) {
        Log::warning(kTag, "cannot read the bytes of " + clip->name_ + ": " + SDL_GetError());
        return clip;
    }
    if (AudioSystem::instance().open()) {
        // The samples are decoded into the chunk during this call, so the caller's bytes need not
        // outlive it. The 1 hands rw over to be closed.
        clip->chunk_ = Mix_LoadWAV_RW(rw, 1);
        if (clip->chunk_) clip->lengthSeconds_ = chunkSeconds(*clip->chunk_);
        clip->loaded_ = clip->chunk_ != nullptr;
    } else {
        clip->loaded_ = readWavLength(rw, clip->lengthSeconds_);
    }
    if (!clip->loaded_)
        Log::warning(kTag,
                     "cannot decode " + clip->name_ + " (" + SDL_GetError() + "); send WAV, OGG or MP3");
    return clip;
}

} // namespace engine
