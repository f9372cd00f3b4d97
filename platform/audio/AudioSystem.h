#pragma once
#include <vector>

namespace engine {

class AudioSource;

// The process's SDL_mixer, opened once on first use. When no device can be opened, when the run is
// silent (headless, tests) or when SDL_AUDIODRIVER is "dummy", the mixer runs on SDL's dummy driver:
// clips still decode and sources still track their state in game time, nothing is heard.
class AudioSystem {
public:
    static AudioSystem& instance();

    // Skips the real device; takes effect at the next open (call before the first clip loads).
    void setSilent(bool silent) { forceSilent_ = silent; }
    // Opens the mixer unless done; false when not even the dummy driver opens (WAV clips then give
    // their length only). Safe to call every time.
    bool open();
    void close();
    bool isMixerOpen() const { return mixerOpen_; }
    // True when nothing can be heard: forced, dummy driver or no mixer.
    bool isSilent() const { return !opened_ || silent_; }

    // Mixer channels, one per source that plays chunks.
    int acquireChannel();
    void releaseChannel(int channel);

    // SDL_mixer plays one music stream at a time: the source that takes it stops the previous owner.
    void takeMusic(AudioSource& source);
    void releaseMusic(const AudioSource& source);
    bool ownsMusic(const AudioSource& source) const { return musicOwner_ == &source; }

private:
    bool openDriver(bool dummy);

    bool forceSilent_ = false;
    bool opened_ = false;
    bool mixerOpen_ = false;
    bool silent_ = false;
    int channelCount_ = 0;
    std::vector<int> freeChannels_;
    AudioSource* musicOwner_ = nullptr;
};

} // namespace engine
