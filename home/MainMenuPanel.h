#pragma once
#include "core/BasePanel.h"
#include "core/ComfortSettings.h"

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Node;
class Text;
} // namespace engine

// The home screen's menu: the star counter, the level number, the task button with its red dot, the
// play button into the next level, and the settings popup with the sound switches and the legal links on
// its first page and the comfort switches on a second. It also starts the home's first guides.
class MainMenuPanel : public BasePanel {
public:
    static constexpr float moveDelta = 170, InitialYPos = 35;
    static constexpr float slideSeconds = 0.35f;
    static constexpr float popupOpenSeconds = 0.3f, popupCloseSeconds = 0.2f;
    static constexpr float levelDelaySeconds = 1.5f; // from the play press to the level scene
    static constexpr const char* privacyPath =
        "/resource/file/service_policy/huntplay_oversea/cn/privacy-policy.html";
    static constexpr const char* termsPath =
        "/resource/file/service_policy/huntplay_oversea/cn/service-policy.html";
    static constexpr float restartDelaySeconds = 1.5f; // from a restored backup to the new start

    // Found by path when the panel is made.
    engine::Handle<engine::Node> TaskButton, SettingButton, PlayButton;
    engine::Handle<engine::Node> MusicButton, VoiceButton, VibrateButton;
    engine::Handle<engine::Node> PravicyButton, ContactUsButton, HideSettingButton, TermOfUseButton;
    engine::Handle<engine::Node> ComfortButton, ComfortPage, ComfortBackButton;
    // One row per comfort option, in ComfortSettings::options order; its "On" child shows when it is on.
    std::array<engine::Handle<engine::Node>, ComfortSettings::options.size()> ComfortSwitches;
    engine::Handle<engine::Node> StarObject, StarImage;
    engine::Handle<engine::Node> ProgressButton, ProgressPage, ProgressBackButton;
    engine::Handle<engine::Node> SaveProgressButton, RestoreProgressButton;
    engine::Handle<engine::Node> ReplayButton; // "IconPanel/ReplayButton", shown once a level is won
    // Set by the template.
    engine::Handle<engine::Text> starText, levelText;
    engine::Handle<engine::Node> taskRedTips, parent, settingObj, CompliancePanelObj;
    engine::Handle<engine::Node> offlineMarker; // shown while the last request reached no server
    std::vector<engine::Handle<engine::Node>> moveObj;
    engine::Handle<engine::Text> progressStatus; // what the last save or restore did
    engine::Handle<engine::Node> restoreConfirm; // asks before the progress is replaced

    bool show = false;
    bool musicBtnToggle = false, soundBtnToggle = false, vibrateBtnToggle = false; // true: the switch is off
    bool onClickTask = false;

    void OnEnter() override;
    void OnPause() override;
    void OnResume() override;
    void OnExit() override;
    void SetUI();
    void TaskRedTips(bool state);

    void OnTaskButton();
    void OnPlayButton();
    void OnSettingButton();
    void OnHideSettingButton();
    void OnMusicButton();
    void OnVoiceButton();
    void OnVibrateButton();
    void OnPravicyButton();
    void OnTermOfUseButton();
    void OnContactUsButton();
    // The comfort page opens over the first page, and back.
    void OnComfortButton();
    void OnComfortBackButton();
    // Turns the option over, stores it and applies it at once.
    void OnComfortSwitch(ComfortSettings::Option option);
    // The progress page (save and restore the backup) opens over the first page, and back.
    void OnProgressButton();
    void OnProgressBackButton();
    // The progress backup in the persistent data folder (ProgressDocument).
    void OnSaveProgressButton();
    void OnRestoreProgressButton();
    void OnRestoreConfirmed();
    void OnRestoreCancelled();
    // The replay panel over the menu.
    void OnReplayButton();
    // What follows the play press once the curtain closes: the level scene over the home. Ownerless
    // (Engine::startRoutine). trackPlay reports "task_goplay" (a replay reports its own events).
    static engine::Routine enterLevel(bool trackPlay = true);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void slideIn();
    void slideOut();
    void openSettings();
    void closeSettings();
    void refreshMarkers();
    void refreshComfort();
    void showComfortPage(bool on);
    // +1, or -1 where the left-handed layout has mirrored the node: its slides mirror too.
    static float sideOf(const engine::Handle<engine::Node>& n);
    void showProgressPage(bool on);
    void showProgressStatus(const std::string& text);
    void restoreNow();
    void checkTutorials();
    engine::Routine longPressTutorial();
    void setInput(bool on);
};
