#pragma once

// Names of the stored-settings keys that code refers to by symbol.
class SettingKeys {
public:
    static constexpr const char* ComletedAction = "completedAction";
    static constexpr const char* TutorEnterGame = "tutorEnterGame";
    static constexpr const char* Vibrate_on = "vibrate_on";
    static constexpr const char* Music_on = "music_on";
    static constexpr const char* Sound_on = "sound_on";
    static constexpr const char* room2UnlockKey = "room2_unlockState";
    static constexpr const char* room3UnlockKey = "room3_unlockState";
    static constexpr const char* CameraDefaultSize = "cameraDefaultSize";
    static constexpr const char* CameraDefaultPosX = "cameraDefaultPosX";
    static constexpr const char* CameraDefaultPosY = "cameraDefaultPosY";
};
