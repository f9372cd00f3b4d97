/*
 * Stores the three switches and flushes them at once, then lets AudioMgr react. The order matters,
 * because AudioMgr reads the stored values again when it plays or vibrates. Without an AudioMgr
 * the setting is still saved, just with no feedback.
 */
#include "content/AudioSwitches.h"

#include "content/AudioMgr.h"
#include "core/SettingKeys.h"
#include "platform/settings/Settings.h"

using engine::Settings;

bool AudioSwitches::musicOff() {
    // The volume is a float, and in this form a NaN counts as off too.
    return !(Settings::current().get(SettingKeys::Music_on) > 0);
}
bool AudioSwitches::soundOff() {
    return !(Settings::current().get(SettingKeys::Sound_on) > 0);
}
bool AudioSwitches::vibrateOff() {
    return !(Settings::current().get(SettingKeys::Vibrate_on) > 0);
}

void AudioSwitches::setMusic(bool on) {
    auto& settings = Settings::current();
    settings.set(SettingKeys::Music_on, on ? musicOnVolume : 0.0f);
    settings.flush();
    AudioMgr* audio = AudioMgr::Instance();
    if (!audio) return;
    if (on)
        audio->PlayBgmByType(1);
    else
        audio->PauseBgmMusic();
}

void AudioSwitches::setSound(bool on) {
    auto& settings = Settings::current();
    settings.set(SettingKeys::Sound_on, on ? 1 : 0);
    settings.flush();
    // The click comes after the store, so it plays at the new volume of 1.
    if (on)
        if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySoundByName("button_click");
}

void AudioSwitches::setVibrate(bool on) {
    auto& settings = Settings::current();
    settings.set(SettingKeys::Vibrate_on, on ? 1 : 0);
    settings.flush();
    // Vibrate() checks the stored switch itself, so it would do nothing if called before the
    // store.
    if (on)
        if (AudioMgr* audio = AudioMgr::Instance()) audio->Vibrate();
}
