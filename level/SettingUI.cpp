/*
 * Unfolds and folds the three switches and flips their settings. The button handlers act in a
 * callback given to ButtonShiny, so each captures a handle and does nothing if the component is
 * gone by then. The toggle fields hold the inverse of the settings and are read once in start;
 * after that the handlers keep them in step, while the markers are drawn from Settings itself.
 */
#include "level/SettingUI.h"

#include "content/AudioSwitches.h"
#include "content/BaseStaticAnim.h"
#include "core/SettingKeys.h"
#include "platform/core/Node.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

using namespace engine;

void SettingUI::start() {
    for (auto& item : moveObj)
        if (item) item->setLocalPosition({0, InitialYPos, 0});
    readToggles();
}

void SettingUI::readToggles() {
    musicBtnToggle = AudioSwitches::musicOff();
    soundBtnToggle = AudioSwitches::soundOff();
    vibrateBtnToggle = AudioSwitches::vibrateOff();
}

// An index past the array, an empty handle or a switch without a child is ignored; any index above
// 1 means vibration.
void SettingUI::refreshMarker(size_t index) {
    Node* item = index < moveObj.size() ? moveObj[index].get() : nullptr;
    Node* marker = item ? item->child(0) : nullptr;
    if (!marker) return;
    auto& settings = Settings::current();
    bool off = false;
    if (index == 0)
        off = settings.get(SettingKeys::Music_on) == 0;
    else if (index == 1)
        off = settings.get(SettingKeys::Sound_on) == 0;
    else
        off = settings.get(SettingKeys::Vibrate_on) == 0;
    marker->setActive(off);
}

void SettingUI::ClickOntSettingBtn() {
    Handle<SettingUI> self(this);
    BaseStaticAnim::ButtonShiny(settingButton.get(), [self] {
        if (!self) return;
        if (self->show)
            self->HideSettingPanel();
        else
            self->ShowSettingPanel();
    });
}

void SettingUI::ShowSettingPanel() {
    show = true;
    Node* background = parent.get();
    if (!background) return;
    background->setActive(true);
    // A fold still running would otherwise end by hiding the background that was just shown.
    Tweens::kill(*background);
    background->setSize({width, 0});
    Tweens::size(*background, {width, openHeight}, openSeconds)->setEase(EaseType::Linear);
    for (size_t i = 0; i < moveObj.size(); ++i) {
        refreshMarker(i);
        // The switches stop at y -135, -305 and -475, one moveDelta apart below the folded
        // position.
        if (Node* item = moveObj[i].get())
            Tweens::moveLocalY(*item, InitialYPos - moveDelta * float(i + 1), openSeconds)
                ->setEase(EaseType::Linear);
    }
}

void SettingUI::HideSettingPanel() {
    show = false;
    Node* background = parent.get();
    if (!background) return;
    Tweens::kill(*background);
    // The switches need 0.1 seconds and the background 0.15, so they are due back before it is
    // hidden.
    for (auto& item : moveObj)
        if (item) Tweens::moveLocalY(*item, InitialYPos, foldSeconds);
    Handle<Node> target(background);
    Tweens::size(*background, {width, closedHeight}, openSeconds)
        ->setEase(EaseType::Linear)
        ->onComplete([target] {
            // Hidden only when the shrinking ends, as hiding it earlier would cut the animation
            // short.
            if (target) target->setActive(false);
        });
}

void SettingUI::OnMusicButton() {
    Handle<SettingUI> self(this);
    BaseStaticAnim::ButtonShiny(moveObj[0].get(), [self] {
        if (!self) return;
        // The toggle is true while music is off, so its old value is the new state to set.
        const bool turningOn = self->musicBtnToggle;
        AudioSwitches::setMusic(turningOn);
        self->musicBtnToggle = !turningOn;
        self->refreshMarker(0);
    });
}

void SettingUI::OnVoiceButton() {
    Handle<SettingUI> self(this);
    BaseStaticAnim::ButtonShiny(moveObj[1].get(), [self] {
        if (!self) return;
        const bool turningOn = self->soundBtnToggle;
        AudioSwitches::setSound(turningOn);
        self->soundBtnToggle = !turningOn;
        self->refreshMarker(1);
    });
}

void SettingUI::OnVibrateButton() {
    Handle<SettingUI> self(this);
    BaseStaticAnim::ButtonShiny(moveObj[2].get(), [self] {
        if (!self) return;
        const bool turningOn = self->vibrateBtnToggle;
        AudioSwitches::setVibrate(turningOn);
        self->vibrateBtnToggle = !turningOn;
        // The marker comes last because it shows the setting, not the toggle changed above.
        self->refreshMarker(2);
    });
}
