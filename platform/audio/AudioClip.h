#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// A sound loaded once and shared by the sources that play it. WAV files and decoded bytes are held
// whole (a Mix_Chunk); OGG and MP3 files are streamed (a Mix_Music, one playing at a time). A clip
// that failed to load is empty: it plays nothing and has length 0.
class AudioClip {
public:
    // Packaged resource by path without extension ("Audio/find"), tried as .wav, .ogg, .mp3.
    // Empty (one log line) when missing or undecodable.
    static std::shared_ptr<AudioClip> load(std::string_view path);
    static std::shared_ptr<AudioClip> loadFile(const std::string& filePath, std::string name);
    // Encoded bytes (WAV, or OGG/MP3 when the mixer is open), decoded whole.
    static std::shared_ptr<AudioClip> loadBytes(std::span<const std::uint8_t> bytes, std::string name);

    explicit AudioClip(std::string name) : name_(std::move(name)) {}
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    bool isEmpty() const { return !loaded_; }
    bool isStreamed() const { return music_ != nullptr; }
    double lengthSeconds() const { return lengthSeconds_; }
    // Null when streamed, empty or loaded without a mixer.
    Mix_Chunk* chunk() const { return chunk_; }
    _Mix_Music* music() const { return music_; }

private:
    std::string name_;
    bool loaded_ = false;
    double lengthSeconds_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    _Mix_Music* music_ = nullptr;
};

} // namespace engine
