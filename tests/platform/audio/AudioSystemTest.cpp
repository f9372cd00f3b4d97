#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The mixer can open on a thread of its own while start-up goes on; open() then takes what it opened,
// or falls back to the dummy driver as an open on the spot does.
TEST(AudioSystemTest, AMixerOpenedAheadIsTheOneOpenTakes) {
    AudioSystem& audio = AudioSystem::instance();
    audio.close();
    audio.setSilent(false);
    struct Case {
        const char* driver;
        const char* what;
    };
    for (const Case& c :
         {Case{"dummy", "a driver that opens"}, Case{"no-such-driver", "a driver that cannot start"}}) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, c.driver, SDL_HINT_OVERRIDE);
        audio.openAhead();
        audio.openAhead(); // once is enough
        EXPECT_TRUE(audio.open()) << c.what;
        EXPECT_TRUE(audio.isMixerOpen()) << c.what;
        EXPECT_TRUE(audio.isSilent()) << c.what << ": nothing to hear on the dummy driver";
        EXPECT_TRUE(audio.open()) << c.what << ": open again is the same mixer";
        audio.close();
        EXPECT_FALSE(audio.isMixerOpen()) << c.what;
    }

    // Closing a mixer still opening waits for it and closes it too.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    audio.openAhead();
    audio.close();
    EXPECT_FALSE(audio.isMixerOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // A silent run opens nothing ahead: the dummy driver opens on first use.
    audio.setSilent(true);
    audio.openAhead();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(audio.open());
    EXPECT_TRUE(audio.isSilent());
    audio.close();
}

} // namespace
