/*
 * Synthesises the game's sound effects and two looping music tracks and writes them as WAV files.
 * Sounds are mixed as floats: tone() adds single notes to a buffer, music() layers pad, bass,
 * arpeggio and melody with it, and a few effects compute their samples directly. Overlapping notes
 * can exceed full scale, so mixed buffers go through normalise() before writeWav() turns them into
 * 16-bit samples.
 */
#include "AudioBuilder.h"

#include "Rng.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
// Kept as a double so that i / sr is a time in seconds and not an integer division.
constexpr double sr = AudioBuilder::sampleRate;

// Note 69 is 440 Hz and 12 notes double the frequency: 81 gives 880 Hz, 60 about 261.6 Hz.
double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Adds a tone into buf starting at t0 seconds. Wraps around the end when loop is set, so music loops
// seamlessly.
void tone(std::vector<float>& buf, double t0, double seconds, double hz, double amp, double attack,
          double decay, const std::vector<double>& harmonics, bool loop) {
    const size_t n = static_cast<size_t>(seconds * sr);
    const size_t start = static_cast<size_t>(t0 * sr);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / sr;
        // Rises linearly to 1 over attack, then falls to about 37% after each further decay
        // seconds. Both branches meet at 1, so there is no jump.
        double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        const double tail = static_cast<double>(n - i) / sr;
        // The exponential never reaches zero, so the last 20 ms are faded out linearly to avoid a
        // click.
        if (tail < 0.02) env *= tail / 0.02;
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(2 * M_PI * hz * (h + 1) * t);
        size_t idx = start + i;
        // Past the end, a one-shot sound drops the rest of the note, fade included, so callers
        // keep notes within the clip. A looping one carries on from the start, which needs a
        // buffer that is not empty.
        if (idx >= buf.size()) {
            if (!loop) break;
            idx %= buf.size();
        }
        buf[idx] += static_cast<float>(v * env * amp);
    }
}

// Scales the loudest sample to peak: with a maximum of 1.4 and a peak of 0.7, samples are halved.
// Silence is left alone, as it would mean dividing by zero.
void normalise(std::vector<float>& buf, double peak) {
    float m = 0;
    for (float v : buf)
        m = std::max(m, std::abs(v));
    if (m <= 0) return;
    for (float& v : buf)
        v = static_cast<float>(v / m * peak);
}

// Entry h is the strength of the partial at h + 1 times the base frequency, so the zeros leave
// bell with partials 1, 3, 5 and 7.
const std::vector<double> bell = {1.0, 0.0, 0.35, 0.0, 0.18, 0.0, 0.08};
const std::vector<double> pluck = {1.0, 0.5, 0.25, 0.12, 0.06};
const std::vector<double> soft = {1.0, 0.15, 0.05};
const std::vector<double> pad = {1.0, 0.3, 0.12, 0.05};

// Chords as MIDI notes; melody as scale steps over a bar grid.
std::vector<float> music(double bpm, int bars, const std::vector<std::vector<int>>& chords,
                         const std::vector<int>& melody, int melodyBase, bool bouncy, uint64_t seed) {
    // Four beats a bar: 80 bpm gives 0.75 s a beat and 8 bars give 24 s.
    const double beat = 60.0 / bpm;
    const double length = bars * 4 * beat;
    std::vector<float> buf(static_cast<size_t>(length * sr), 0.0f);
    // A fixed seed gives the same melody loudness on each run, so rebuilding does not change the
    // track.
    Rng rng(seed);
    const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19};
    for (int bar = 0; bar < bars; ++bar) {
        const auto& ch = chords[bar % chords.size()];
        const double t = bar * 4 * beat;
        // pad chord held through the bar
        for (int note : ch)
            tone(buf, t, 4 * beat + 0.6, midiHz(note), 0.05, 0.35, 2.5, pad, true);
        // bass on beats 1 and 3
        tone(buf, t, 1.8 * beat, midiHz(ch[0] - 12), 0.16, 0.01, 0.6, soft, true);
        // The bouncy bass moves from the low root to 5 semitones under the chord's first note, for
        // 57 from 45 to 52; the calm one repeats the low root.
        tone(buf, t + 2 * beat, 1.8 * beat, midiHz(ch[0] - (bouncy ? 5 : 12)), 0.12, 0.01, 0.5, soft, true);
        // arpeggio in eighths
        for (int e = 0; e < 8; ++e) {
            // For a three-note chord the calm order is 0, 1, 2, 0 and so on, the bouncy one 0, 2,
            // 1, 0. The second half of the bar is an octave higher.
            const int note = ch[std::size_t(e * (bouncy ? 2 : 1)) % ch.size()] + (e >= 4 ? 12 : 0);
            tone(buf, t + e * beat / 2, beat * 1.2, midiHz(note), bouncy ? 0.06 : 0.045, 0.004,
                 bouncy ? 0.18 : 0.35, pluck, true);
        }
        // melody: two to four notes a bar
        for (int k = 0; k < 4; ++k) {
            const int step = melody[(bar * 4 + k) % melody.size()];
            // A negative step is a rest and must not reach scale[]. Skipping it also draws no
            // random number, so turning a rest into a note changes the loudness of the notes after
            // it.
            if (step < 0) continue;
            // In bouncy music the second and fourth notes come half a beat late, 0.3 s at 100 bpm.
            const double when = t + k * beat + (bouncy && k % 2 ? beat * 0.5 : 0);
            const double amp = 0.13 * (0.85 + 0.15 * rng.unit());
            tone(buf, when, beat * 1.8, midiHz(melodyBase + scale[step % 12]), amp, 0.005,
                 bouncy ? 0.35 : 0.6, bell, true);
        }
    }
    normalise(buf, 0.7);
    return buf;
}
} // namespace

void AudioBuilder::writeWav(const std::string& name, const std::vector<float>& samples) const {
    std::string out;
    // Bytes are written lowest first, as WAV requires, whatever the byte order of the machine.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto put16 = [&](uint32_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8, plus the samples.
    put32(36 + bytes);
    out += "WAVEfmt ";
    put32(16);
    // Format 1 is plain PCM; the next field is the channel count, mono.
    put16(1);
    put16(1);
    put32(sampleRate);
    put32(sampleRate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(bytes);
    for (float v : samples) {
        // Clamping comes first, since a value beyond 1 would not fit 16 bits and would wrap to the
        // opposite sign.
        const int s = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        put16(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(s))));
    }
    ctx.out.writeBytes("packaged/Audio/" + name + ".wav", out);
}

void AudioBuilder::build() {
    auto clip = [](double seconds) { return std::vector<float>(static_cast<size_t>(seconds * sr), 0.0f); };
    {
        auto b = clip(0.12);
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = i / sr;
            // The pitch is multiplied by t again in the sine, so it falls twice as fast as this
            // line suggests: 900 - 6000t, or 180 Hz at 0.12 s.
            const double hz = 900 - 3000 * t;
            b[i] = static_cast<float>(std::sin(2 * M_PI * hz * t) * std::exp(-t / 0.025) * 0.8);
        }
        writeWav("button_click", b);
    }
    {
        auto b = clip(1.0);
        tone(b, 0.0, 0.9, midiHz(84), 0.5, 0.003, 0.25, bell, false);
        tone(b, 0.08, 0.9, midiHz(88), 0.5, 0.003, 0.3, bell, false);
        // Starts at 0.16 and lasts 0.84, ending with the 1 s clip so that its fade-out is kept.
        tone(b, 0.16, 0.84, midiHz(91), 0.5, 0.003, 0.35, bell, false);
        normalise(b, 0.8);
        writeWav("find", b);
    }
    {
        auto b = clip(1.0);
        // Six notes, three semitones apart, from 84 to 99. The last starts at 0.3 s and ends at
        // 1.0 s.
        for (int k = 0; k < 6; ++k)
            tone(b, k * 0.06, 0.7, midiHz(84 + k * 3), 0.35, 0.002, 0.18, bell, false);
        normalise(b, 0.75);
        writeWav("star", b);
    }
    {
        auto b = clip(1.6);
        const int notes[] = {72, 76, 79, 84};
        for (int k = 0; k < 4; ++k)
            tone(b, k * 0.12, 1.2, midiHz(notes[k]), 0.4, 0.004, 0.4, pluck, false);
        // The four notes just played in turn now sound together as a chord, under the tail of the
        // run.
        for (int n : {72, 76, 79, 84})
            tone(b, 0.5, 1.0, midiHz(n), 0.2, 0.01, 0.5, bell, false);
        normalise(b, 0.8);
        writeWav("reward", b);
    }
    {
        auto b = clip(1.1);
        tone(b, 0.0, 0.4, midiHz(79), 0.5, 0.004, 0.15, pluck, false);
        tone(b, 0.18, 0.9, midiHz(84), 0.6, 0.004, 0.35, pluck, false);
        tone(b, 0.18, 0.9, midiHz(88), 0.3, 0.004, 0.35, bell, false);
        normalise(b, 0.8);
        writeWav("task_done", b);
    }
    {
        auto b = clip(0.35);
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = i / sr;
            const double hz = 230 - 200 * t;
            // The two sines sum to at most 1.3, and 1.3 * 0.6 = 0.78 stays below full scale, so
            // this clip needs no normalising.
            b[i] = static_cast<float>((std::sin(2 * M_PI * hz * t) + 0.3 * std::sin(4 * M_PI * hz * t)) *
                                      std::exp(-t / 0.08) * 0.6);
        }
        writeWav("wrong", b);
    }
    {
        // A wrong tap on the map: a soft, muffled two-note drop, quieter than the other sounds.
        auto b = clip(0.3);
        tone(b, 0.0, 0.12, midiHz(67), 0.5, 0.01, 0.05, soft, false);
        tone(b, 0.08, 0.22, midiHz(62), 0.5, 0.012, 0.07, soft, false);
        normalise(b, 0.4);
        writeWav("miss", b);
    }
    {
        // A found item lands in its slot: a quick tick, then a bright ping.
        auto b = clip(0.5);
        // The tick has decayed to under 1% after 20 ms, so stopping there leaves no audible edge.
        for (size_t i = 0; i < size_t(0.02 * sr) && i < b.size(); ++i) {
            const double t = i / sr;
            b[i] += static_cast<float>(std::sin(2 * M_PI * 2600 * t) * std::exp(-t / 0.004) * 0.6);
        }
        tone(b, 0.015, 0.45, midiHz(93), 0.5, 0.002, 0.09, bell, false);
        tone(b, 0.05, 0.4, midiHz(100), 0.3, 0.002, 0.08, bell, false);
        normalise(b, 0.7);
        writeWav("item_land", b);
    }
    // home: calm, 80 bpm, 8 bars = 24 s, C - Am - F - G
    const std::vector<std::vector<int>> homeChords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                                                      {60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // One entry a beat, -1 for a rest: 32 entries fill 8 bars exactly. Entries index the scale, so
    // 4 is 7 semitones above the base, 72 + 7 = 79.
    const std::vector<int> homeMelody = {4, -1, 2, 4, 5, -1, 4, 2, 0, -1, 2, 4, 2, -1, -1, -1,
                                         4, -1, 5, 7, 8, -1, 7, 5, 4, -1, 2, 0, 1, -1, 0,  -1};
    writeWav("music_home", music(80, 8, homeChords, homeMelody, 72, false, 1));
    // level: playful, 100 bpm, 10 bars = 24 s, Am - F - C - G
    const std::vector<std::vector<int>> levelChords = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62},
                                                       {57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62},
                                                       {53, 57, 60}, {55, 59, 62}};
    // 40 entries for 10 bars. Changing the number of bars without the melody makes it repeat or
    // end early.
    const std::vector<int> levelMelody = {5, 7, 5, 4, 3, 2, 3, -1, 4, 5,  4,  2,  1, 2, 4, -1, 5, 7, 9, 7,
                                          5, 4, 3, 4, 2, 4, 5, 7,  4, -1, -1, -1, 3, 4, 5, 3,  4, 2, 1, -1};
    writeWav("music_level", music(100, 10, levelChords, levelMelody, 69, true, 2));
}

} // namespace artgen
