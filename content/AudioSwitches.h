#pragma once

// The player's music, sound and vibration switches as stored, shared by the main menu and the level's
// settings drop-down. Turning one on or off stores it at once and gives its feedback.
class AudioSwitches {
public:
    static constexpr float musicOnVolume = 0.5f;

    // Off as the switches read it: the stored value is not above 0.
    static bool musicOff();
    static bool soundOff();
    static bool vibrateOff();

    // Music on: 0.5 and the home music; off: 0 and the music pauses.
    static void setMusic(bool on);
    // Sound on: 1 and a click; off: 0.
    static void setSound(bool on);
    // Vibration on: 1 and one buzz; off: 0.
    static void setVibrate(bool on);
};
