#pragma once
#include "Context.h"

#include <string>
#include <vector>

namespace artgen {

// Synthesised sounds and music as 16-bit mono WAV under packaged/Audio/.
class AudioBuilder {
public:
    explicit AudioBuilder(const Context& context) : ctx(context) {}
    void build();
    // The mixer's output rate (AudioSystem), so loading a sound resamples nothing.
    static constexpr int sampleRate = 44100;

private:
    void writeWav(const std::string& name, const std::vector<float>& samples) const;
    const Context& ctx;
};

} // namespace artgen
