#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// One row of the audio table "Config/audioData"; JSON keys equal the field names.
class AudioData {
public:
    std::string name;         // the sound's name
    std::string resourceName; // the clip under "Audio/"
    int type = 0;             // 0: a sound; any other value: the music track of that type

    // Nothing when the row is not an object with these keys of these kinds.
    static std::optional<AudioData> fromJson(const nlohmann::json& row);
};
