#pragma once
#include "content/AudioData.h"
#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>

// A sound or music track of the table with its clip, loaded on first use and kept.
class AudioInfo {
public:
    AudioInfo() = default;
    explicit AudioInfo(AudioData data);

    std::string name;
    int type = 0;
    AudioData audioData;
    std::shared_ptr<engine::AudioClip> audioClip; // null until first use
};
