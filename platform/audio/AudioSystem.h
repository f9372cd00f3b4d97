#pragma once
#include <future>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

// The process's SDL_mixer, opened once on first use. When no device can be opened, when the run is
// silent (headless, tests) or when SDL_AUDIODRIVER is "dummy", the mixer runs on SDL's dummy driver:
// clips still decode and sources still track their state in game time, nothing is heard.
class AudioSystem {
public:
    // The process's mixer (held by the current Services).
    static AudioSystem& instance();
    AudioSystem() = default;
    ~AudioSystem(); // closes the mixer
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Skips the real device; takes effect at the next open (call before the first clip loads).
    void setSilent(bool silent) { forceSilent_ = silent; }
    // Starts opening the mixer on a thread of its own (a device can take a tenth of a second to answer,
    // or to be given up for the dummy driver), so start-up goes on meanwhile; open() takes the outcome.
    // Call on the main thread after setSilent and before any clip loads; nothing when already open.
    void openAhead();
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
    // How opening went: the device asked for, else the dummy driver, with SDL's reasons.
    struct Opening {
        bool device = false;
        bool dummy = false;
        std::string deviceError, dummyError;
    };
    static bool openDriver(bool dummy);
    Opening openHere() const;

    bool forceSilent_ = false;
    bool opened_ = false;
    bool mixerOpen_ = false;
    bool silent_ = false;
    int channelCount_ = 0;
    std::vector<int> freeChannels_;
    AudioSource* musicOwner_ = nullptr;
    std::future<Opening> opening_; // started by openAhead
};

} // namespace engine
