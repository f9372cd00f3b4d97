#pragma once
#include "content/AudioInfo.h"
#include "core/YaSingleMono.h"
#include "platform/audio/AudioClip.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class AudioSource;
}

// The game's music and sounds, and vibration. The first one becomes Instance and survives scene
// loads; a later one destroys its own node. Music by type (1 home, 2 level), sounds by name, both
// from the packaged table "Config/audioData"; every play, pause and resume applies the settings first.
class AudioMgr : public YaSingleMono<AudioMgr, SingletonPolicy::FirstKeeps> {
public:
    std::map<std::string, AudioInfo> audioDataDic; // sounds by name
    std::map<int, AudioInfo> bgMusicDic;           // music by type
    engine::AudioSource* soundSource = nullptr;
    engine::AudioSource* musicSource = nullptr;
    bool isInitCompleted = false;
    std::string url; // the table's remote address; empty

    // Parses the packaged table (logs the local-test line first).
    void StartLoadTestConfigAsset();
    void InitAudioInfo() { StartLoadTestConfigAsset(); }
    // The remote table, else the packaged one. Nothing starts it.
    void StartLoadConfigAsset();
    // A JSON array of AudioData; then starts the home music. False when the text is not such an array.
    bool ParsingContent(const std::string& _data);

    void PlayBgmByType(int type);
    void PlayBgm(const std::shared_ptr<engine::AudioClip>& audioClip);
    void PauseBgmMusic();
    void ResumeBgmMusic();
    void PlaySoundByName(const std::string& _soundName);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& audioClip);
    // Through the native utility, when "vibrate_on" > 0.
    void Vibrate();
    // Music volume "music_on" (0.5), sound volume "sound_on" (1).
    void ResetFromSetting();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    // The entry's clip, loaded on first use; null (logged) when it cannot be loaded.
    std::shared_ptr<engine::AudioClip> clipOf(AudioInfo& info);

    bool isInstance_ = false;
};
