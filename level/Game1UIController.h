#pragma once
#include "core/YaSingleMono.h"
#include "level/SettingUI.h"

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <string>

namespace engine {
class Button;
class Node;
} // namespace engine
class GameController;

// The level screen: opens the windows that end a level and holds the quit, music, sound and
// vibration buttons and the settings drop-down.
class Game1UIController : public YaSingleMono<Game1UIController> {
public:
    static constexpr const char* levelScene = "gameScene";
    static constexpr float windowShowSeconds = 0.35f;
    static constexpr float returnHomeSeconds = 1.5f; // from the curtain's close to the return home

    // What the play button will do, without its curtain and menu: once the install's A/B group is
    // known (or after a few seconds without one), start the catalogue, load the level scene over the
    // home and switch the home's input off. An ownerless routine (Engine::startRoutine).
    static engine::Routine playFromHome();

    // Template paths.
    std::string failedPanelPrefeb, finishUIPrefeb, LoadFailPrefeb;
    // The live copies.
    engine::Handle<engine::Node> finishiPanel, failedPanel, LoadfailedPanel;
    engine::Handle<engine::Node> findBtn;
    engine::Handle<engine::Button> quitButton, musicButton, voiceButton, vibrateButton;
    engine::Handle<SettingUI> setting;
    engine::Handle<GameController> controller;

    void showFinishPanel();
    void showLevelFailPanel();
    // The quit button: closes the drop-down and opens the quit dialog.
    void showFailedPanel();
    void OnMusicButton();
    void OnVoiceButton();
    void OnVibrateButton();

    // The return home shared by the three windows: curtain open, the level scene unloaded, the home's
    // input on, the main menu pushed, the characters reset.
    static void loadScene();

protected:
    void awake() override;
    void start() override;

private:
    // A copy of the template under this node at scale 1 and position 0; null (logged) when it cannot be made.
    engine::Node* copyWindow(const std::string& path);
};
