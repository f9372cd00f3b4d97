#pragma once
#include "platform/settings/SettingKey.h"

#include <string>
#include <string_view>

// Every stored-settings key of the game, with its one type and its default. Readers and writers use these
// declarations, never a key name of their own, so no key can be read as another type than it is written.
// Flags tested by presence are ints written as 1.
class SettingKeys {
public:
    template <typename T>
    using Key = engine::SettingKey<T>;

    // Player progress.
    static inline const Key<int> allStar{"allStar", 0};
    static inline const Key<int> scan{"scan", 0};
    static inline const Key<int> find{"find", 1};
    static inline const Key<int> _curDays{"_curDays", 0};
    static inline const Key<int> HuntPlayLevel{"HuntPlayLevel", 1};

    // Tutorial steps.
    static inline const Key<int> HuntPlayTutor1{"HuntPlayTutor1", 0}; // presence
    static inline const Key<int> HuntPlayTutor2{"HuntPlayTutor2", 0};
    static inline const Key<int> FindBtnTutor{"FindBtnTutor", 0};               // presence
    static inline const Key<int> tutor1{"tutor1", 0};                           // presence
    static inline const Key<int> taskTutor{"taskTutor", 0};                     // presence
    static inline const Key<int> ChangeDecorateTutor{"ChangeDecorateTutor", 0}; // presence
    static inline const Key<int> tasktutor2{"tasktutor2", 0};
    static inline const Key<int> TutorEnterGame{"tutorEnterGame", 0};
    static inline const Key<int> ComletedAction{"completedAction", 0};

    // Audio: music is a volume (0.5 on, 0 off), sound and vibration are 1 on, 0 off.
    static inline const Key<float> Music_on{"music_on", 0.5f};
    static inline const Key<int> Sound_on{"sound_on", 1};
    static inline const Key<int> Vibrate_on{"vibrate_on", 1};

    // Comfort and accessibility: 1 on, 0 off, all off until the player turns one on.
    static inline const Key<int> LargeText_on{"largeText_on", 0};
    static inline const Key<int> ColourSafe_on{"colourSafe_on", 0};
    static inline const Key<int> ReducedMotion_on{"reducedMotion_on", 0};
    static inline const Key<int> LeftHanded_on{"leftHanded_on", 0};
    static inline const Key<int> Magnifier_on{"magnifier_on", 0};

    // The home.
    static inline const Key<int> room2UnlockKey{"room2_unlockState", 0};
    static inline const Key<int> room3UnlockKey{"room3_unlockState", 0};
    static inline const Key<float> CameraDefaultSize{"cameraDefaultSize", 8.0f};
    static inline const Key<float> CameraDefaultPosX{"cameraDefaultPosX", 0.0f};
    static inline const Key<float> CameraDefaultPosY{"cameraDefaultPosY", 0.0f};
    // The look chosen for a furniture slot; the slot's own name until one is chosen.
    static Key<std::string> furniture(std::string_view slotName) {
        return {"furniture_" + std::string(slotName), std::string(slotName)};
    }
    static Key<int> ComplateTask(std::string_view taskID) { // presence
        return {"ComplateTask_" + std::string(taskID), 0};
    }
    // The layout of a level's items played last (0 the level file's own), so a replay shows another.
    static Key<int> ReplayLayout(std::string_view levelName) {
        return {"ReplayLayout_" + std::string(levelName), 0};
    }
    // A task button state waiting to be shown; deleted once shown (presence).
    static Key<int> taskBtnState(std::string_view taskID) {
        return {"taskBtnState_" + std::string(taskID), 0};
    }

    // Configuration and compliance.
    static inline const Key<std::string> PlayABType{"PlayABType", "A"};
    static inline const Key<std::string> fcmswitch{"fcmswitch", ""};
    static inline const Key<int> fcmSystemSwitch{"fcmSystemSwitch", 1};
    static inline const Key<int> verifyTime{"verifyTime", 0};
    static inline const Key<std::string> verifyDate{"verifyDate", ""};
    static inline const Key<int> Adult{"Adult", -1};

    // Analytics and key events.
    static inline const Key<std::string> KeyEventReqTime{"KeyEventReqTime", ""};
    static inline const Key<std::string> KeyEventsName{"KeyEventsName", ""};
    static inline const Key<int> KeyEventsTriggerCount{"KeyEventsTriggerCount", 0};
    static inline const Key<int> HasTrackFirstOpen{"HasTrackFirstOpen", 0};
    static inline const Key<std::string> NewUser_ReqTime{"NewUser_ReqTime", ""};
    static inline const Key<int> remain1{"remain1", 0}; // presence

    // Ads.
    static inline const Key<int> rewardNum{"rewardNum", 0};
    static inline const Key<int> inter_num{"inter_num", 0};
    static inline const Key<int> interstitial_start_level{"interstitial_start_level", 3};
    static inline const Key<int> interstitial_interval{"interstitial_interval", 1};
    static inline const Key<int> interstitial_CD{"interstitial_CD", 30};
    static inline const Key<int> interAB{"interAB", -1};
    static inline const Key<std::string> LTV0_Time{"LTV0_Time", ""};
    static inline const Key<float> ltv0{"ltv0", 0.0f};
    static inline const Key<int> interIndex{"interIndex", 0};
    static inline const Key<int> rewardIndex{"rewardIndex", 0};
    static inline const Key<float> totalEcpm{"totalEcpm", 0.0f};
    static inline const Key<float> rewardtotalEcpm{"rewardtotalEcpm", 0.0f};
};
