/*
 * Plays music and sounds through two audio sources on one node that is kept across scene loads.
 * Start creates the sources and then parses the packaged table, which fills two maps and starts
 * the music of type 1. Requests by type or name look up an entry, load its clip on first use and
 * hand it to the matching source. Volumes are read again from the settings at each play, pause and
 * resume, so a changed setting takes effect at the next such call.
 */
#include "content/AudioMgr.h"

#include "core/CommonUtils.h"

#include "content/ConfigLoad.h"
#include "core/SettingKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/native/NativeBridge.h"
#include "platform/settings/Settings.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

constexpr const char* kTag = "AUDIO";
constexpr int64_t kVibrateMilliseconds = 1;

// The game's own texts, untagged.
void logError(const std::string& text) {
    Log::error("", text);
}

} // namespace

void AudioMgr::awake() {
    YaSingleMono::awake();
    // A later instance destroys its node and leaves isInstance_ false, which makes start() and
    // onDestroy() skip their work for it.
    if (!isInstance()) {
        node().destroy();
        return;
    }
    isInstance_ = true;
    Engine::current().keepAcrossLoads(node());
}

void AudioMgr::start() {
    if (!isInstance_) return;
    // Both sources must exist before the table is parsed, because parsing ends by starting music
    // and PlayBgm returns silently without a source.
    soundSource = node().addComponent<AudioSource>();
    musicSource = node().addComponent<AudioSource>();
    StartLoadTestConfigAsset();
}

void AudioMgr::onDestroy() {
    // The base clean-up is left out for a rejected duplicate, which never became the shared
    // instance.
    if (isInstance_) YaSingleMono::onDestroy();
}

void AudioMgr::StartLoadTestConfigAsset() {
    ConfigLoad::Source source;
    source.packagedPath = "Config/audioData";
    ConfigLoad::packagedOnly(
        source, [this](const std::string& text) { return ParsingContent(text); }, true);
}

void AudioMgr::StartLoadConfigAsset() {
    ConfigLoad::Source source;
    source.url = url;
    source.packagedPath = "Config/audioData";
    source.fallbackLog = "testConfig == null , load local";
    source.completed = [](const LoadedResource&, const ResourceLoadCompletedEventArgs& args) {
        Log::line("HomeManager :  Download completed." + args.loggable());
    };
    startRoutine(ConfigLoad::remoteWithFallback(
        std::move(source), [this](const std::string& text) { return ParsingContent(text); }));
}

bool AudioMgr::ParsingContent(const std::string& _data) {
    auto rows = nlohmann::json::parse(_data, nullptr, false);
    if (!rows.is_array()) {
        Log::warning(kTag, "the audio table is not a JSON array; check Config/audioData");
        return false;
    }
    // A bad row is logged and skipped, so the remaining rows still load.
    for (const auto& row : rows) {
        auto data = AudioData::fromJson(row);
        if (!data) {
            Log::warning(kTag,
                         "audio table row " + row.dump() + " skipped; it needs name, resourceName and type");
            continue;
        }
        AudioInfo info(*data);
        // try_emplace keeps the first entry: of two rows with type 2, the second is dropped. The
        // same holds when a table is parsed again, so entries already loaded stay with their
        // clips.
        if (info.type == 0)
            audioDataDic.try_emplace(info.name, std::move(info));
        else
            bgMusicDic.try_emplace(info.type, std::move(info));
    }
    // Must be set before the next call, which refuses to play until it is true. If the table has
    // no music of type 1, that call just logs and the parse still succeeds.
    isInitCompleted = true;
    PlayBgmByType(1);
    return true;
}

std::shared_ptr<AudioClip> AudioMgr::clipOf(AudioInfo& info) {
    if (!info.audioClip) {
        auto clip = AudioClip::load("Audio/" + info.audioData.resourceName);
        // A failed load is not remembered, so the next request for this entry tries again.
        if (clip->isEmpty()) {
            logError("Bgm Load Failed !!!!====>" + info.audioData.resourceName);
            return nullptr;
        }
        info.audioClip = std::move(clip);
    }
    return info.audioClip;
}

void AudioMgr::PlayBgmByType(int type) {
    if (!isInitCompleted) {
        logError("Init not Complete!!!!!!!");
        return;
    }
    // Type 0 marks a sound in the table and is never a key of bgMusicDic, so it is refused with
    // its own message.
    if (type == 0) {
        logError("type is Error!!!!!===>" + std::to_string(type));
        return;
    }
    // Uses find because operator[] would insert an empty entry for an unknown type.
    auto it = bgMusicDic.find(type);
    if (it == bgMusicDic.end()) {
        logError("bgMusicDic doesn't Contains Key!!!!!===>" + std::to_string(type));
        return;
    }
    if (auto clip = clipOf(it->second)) PlayBgm(clip);
}

void AudioMgr::PlayBgm(const std::shared_ptr<AudioClip>& audioClip) {
    ResetFromSetting();
    if (!musicSource) return;
    musicSource->setLoop(true);
    musicSource->playOnAwake = false;
    musicSource->setClip(audioClip);
    // When music is already playing, play() is not called again. A volume of 0 does not stop the
    // start; the track then runs silently.
    if (!musicSource->isPlaying()) musicSource->play();
}

void AudioMgr::PauseBgmMusic() {
    ResetFromSetting();
    if (musicSource && musicSource->isPlaying()) musicSource->pause();
}

void AudioMgr::ResumeBgmMusic() {
    ResetFromSetting();
    if (musicSource) musicSource->play();
}

void AudioMgr::PlaySoundByName(const std::string& _soundName) {
    if (!isInitCompleted) {
        logError("Init not Complete!!!!!!!");
        return;
    }
    if (_soundName.empty()) {
        logError("soundName is null or Empty!!!!!");
        return;
    }
    auto it = audioDataDic.find(_soundName);
    if (it == audioDataDic.end()) {
        logError("the sound doesn't Exist!!!!!===>" + _soundName);
        return;
    }
    if (auto clip = clipOf(it->second)) PlaySound(clip);
}

void AudioMgr::PlaySound(const std::shared_ptr<AudioClip>& audioClip) {
    ResetFromSetting();
    if (!soundSource) return;
    // All sounds share this one source, so a new sound takes the place of the previous clip.
    soundSource->setClip(audioClip);
    soundSource->play();
}

void AudioMgr::Vibrate() {
    // Read on each call, so the switch works at once; ResetFromSetting does not cover vibration.
    if (Settings::current().get(SettingKeys::Vibrate_on) <= 0) return;
    CommonUtils::vibrator(kVibrateMilliseconds);
}

void AudioMgr::ResetFromSetting() {
    auto& settings = Settings::current();
    // Sources are still null before start(), and are then skipped.
    if (musicSource) musicSource->setVolume(settings.get(SettingKeys::Music_on));
    if (soundSource) soundSource->setVolume(float(settings.get(SettingKeys::Sound_on)));
}
