#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <array>

namespace engine {
class Node;
} // namespace engine

// The level screen's settings drop-down: music, sound and vibration switches that unfold below the
// settings button.
class SettingUI : public engine::Component {
public:
    static constexpr float moveDelta = 170;  // canvas units between two switches
    static constexpr float InitialYPos = 35; // the switches' folded local y
    static constexpr float width = 198, openHeight = 867, closedHeight = 50;
    static constexpr float openSeconds = 0.15f, foldSeconds = 0.1f;

    engine::Handle<engine::Node> parent;                 // the drop-down's background; shown while open
    std::array<engine::Handle<engine::Node>, 3> moveObj; // music, sound, vibration; child 0 marks "off"
    engine::Handle<engine::Node> settingButton;
    bool show = false;
    // True while the switch is off.
    bool musicBtnToggle = false, soundBtnToggle = false, vibrateBtnToggle = false;

    void ClickOntSettingBtn();
    void OnMusicButton();
    void OnVoiceButton();
    void OnVibrateButton();
    void ShowSettingPanel();
    void HideSettingPanel();

protected:
    void start() override;

private:
    void readToggles();
    void refreshMarker(size_t index);
};
