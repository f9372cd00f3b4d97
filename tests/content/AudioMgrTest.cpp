/*
 * Plays sounds and music through AudioMgr, using a table and short WAV files written to a
 * temporary resource root. The manager reads the table on its first frame, sorts rows into sounds
 * by name and music by type, and starts the home music. Later calls look a row up, load its clip
 * and hand it to one of two sources. Volumes come from the settings each time an action runs, so
 * tests change a setting and then act. Calls made before that first frame are refused.
 */
#include "core/SettingKeys.h"
#include "platform/audio/AudioFixtures.h"
#include "support/EngineTest.h"

#include "content/AudioMgr.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/native/DesktopNative.h"
#include "platform/settings/Settings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Type 0 rows are sounds, the other types are music. "find" and type 2 appear twice to show which
// row wins, and "ghost" names a clip for which no file is written.
constexpr const char* kTable = R"([
  {"name": "button_click", "resourceName": "click", "type": 0},
  {"name": "find", "resourceName": "find", "type": 0},
  {"name": "find", "resourceName": "click", "type": 0},
  {"name": "ghost", "resourceName": "missing", "type": 0},
  {"name": "music_home", "resourceName": "home", "type": 1},
  {"name": "music_level", "resourceName": "level", "type": 2},
  {"name": "music_other", "resourceName": "home", "type": 2}
])";

class AudioMgrTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioSystem::instance().setSilent(true);
        // The manager is reached through a static instance, so one left by another test would make
        // the new one remove itself.
        AudioMgr::resetForTests();
        auto bridge = std::make_unique<DesktopNative>(DesktopNative::Values{});
        // The raw pointer is taken before ownership moves to NativeBridge. It stays usable as long
        // as that bridge is the current one.
        native = bridge.get();
        NativeBridge::setCurrent(std::move(bridge));
        // The table and clips must be on disk before a manager's first frame, which is when the
        // table is read.
        root.writeText("Config/audioData.json", kTable);
        root.writeWav("Audio/click.wav", 0.2);
        root.writeWav("Audio/find.wav", 0.4);
        root.writeWav("Audio/home.wav", 1.0);
        root.writeWav("Audio/level.wav", 1.0);
        engine().registerScene("home", [](Scene&) {});
        engine().registerScene("level", [](Scene&) {});
        engine().loadScene("home");
    }
    void TearDown() override {
        AudioMgr::resetForTests();
        EngineTest::TearDown();
    }
    // A manager that has started: the table parsed and the home music on.
    AudioMgr& started() {
        // Adding the component does not start it; the single frame does.
        auto* mgr = Node::create("AudioMgr")->addComponent<AudioMgr>();
        frames(1);
        return *mgr;
    }
    // Gives an empty text when no clip is set, so a test can compare names without checking for
    // null.
    std::string musicClip(AudioMgr& m) { return m.musicSource->clip() ? m.musicSource->clip()->name() : ""; }

    mira::test::AudioRoot root{"audio-mgr"};
    DesktopNative* native = nullptr;
};

TEST_F(AudioMgrTest, StartParsesTheTableAndPlaysTheHomeMusicAtDefaultVolumes) {
    mira::test::AudioLog log;
    AudioMgr& m = started();
    EXPECT_TRUE(log.has(LogLevel::Info, "-------------------当前为本地测试状态-------------------"));
    EXPECT_TRUE(m.isInitCompleted);
    EXPECT_EQ(AudioMgr::Instance(), &m);
    auto sources = m.node().getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0], m.soundSource) << "the sound player is added first";
    EXPECT_EQ(m.audioDataDic.at("find").audioData.resourceName, "find") << "the first row of a name wins";
    EXPECT_EQ(m.bgMusicDic.at(2).audioData.resourceName, "level") << "the first row of a type wins";
    // button_click, find and ghost: the second "find" is dropped, and the music rows are kept in
    // bgMusicDic. ghost counts although its clip is missing, because clips are not needed to fill
    // the table.
    EXPECT_EQ(m.audioDataDic.size(), 3u);

    EXPECT_EQ(musicClip(m), "Audio/home");
    EXPECT_TRUE(m.musicSource->isPlaying());
    EXPECT_TRUE(m.musicSource->loop());
    m.PlaySoundByName("find");
    EXPECT_FLOAT_EQ(m.musicSource->volume(), 0.5f);
    EXPECT_FLOAT_EQ(m.soundSource->volume(), 1.0f);
    // The home track lasts one second, so playing after five proves that it loops.
    runFor(5);
    EXPECT_TRUE(m.musicSource->isPlaying());
}

// Each action is given its own pair of settings and must bring both sources to them, including the
// source it does not otherwise use.
TEST_F(AudioMgrTest, EveryActionAppliesTheSettingsFirst) {
    AudioMgr& m = started();
    struct Case {
        const char* name;
        float music;
        int sound;
        std::function<void(AudioMgr&)> act;
    };
    const Case cases[] = {
        {"PlayBgmByType", 0.2f, 0, [](AudioMgr& a) { a.PlayBgmByType(2); }},
        {"PlaySoundByName", 0.3f, 1, [](AudioMgr& a) { a.PlaySoundByName("button_click"); }},
        {"PauseBgmMusic", 0.4f, 0, [](AudioMgr& a) { a.PauseBgmMusic(); }},
        {"ResumeBgmMusic", 0.5f, 1, [](AudioMgr& a) { a.ResumeBgmMusic(); }},
    };
    for (const auto& c : cases) {
        const float music = c.music;
        const int sound = c.sound;
        Settings::current().set(SettingKeys::Music_on, music);
        Settings::current().set(SettingKeys::Sound_on, sound);
        // 0.77 occurs in no case, so a source the action skipped would still show it.
        m.soundSource->setVolume(0.77f);
        m.musicSource->setVolume(0.77f);
        c.act(m);
        EXPECT_FLOAT_EQ(m.musicSource->volume(), music) << c.name;
        EXPECT_FLOAT_EQ(m.soundSource->volume(), float(sound)) << c.name;
    }
}

// Zero music volume mutes and does not stop: the track keeps running, so a later volume change is
// heard without starting it again.
TEST_F(AudioMgrTest, MusicOffKeepsTheMusicRunningAtVolumeZero) {
    Settings::current().set(SettingKeys::Music_on, 0.0f);
    AudioMgr& m = started();
    m.PlayBgmByType(2);
    EXPECT_TRUE(m.musicSource->isPlaying());
    EXPECT_EQ(m.musicSource->volume(), 0.0f);
}

TEST_F(AudioMgrTest, ATrackIsLoadedOnceAndKept) {
    AudioMgr& m = started();
    m.PlayBgmByType(2);
    auto first = m.bgMusicDic.at(2).audioClip;
    ASSERT_TRUE(first);
    // With the file gone, the second play of type 2 can succeed only from the clip kept in
    // bgMusicDic. Type 1 is played in between so that the source really has to switch back.
    std::filesystem::remove(root.dir() / "Audio/level.wav");
    m.PlayBgmByType(1);
    m.PlayBgmByType(2);
    EXPECT_EQ(m.bgMusicDic.at(2).audioClip, first);
    EXPECT_EQ(m.musicSource->clip(), first);
    EXPECT_TRUE(m.musicSource->isPlaying());
}

// There is one sound source, so a new sound replaces the current one. The click starts at 0.1 s
// and ends at 0.3 s; at 0.35 s the source is silent, though the 0.4 s sound would still have been
// running.
TEST_F(AudioMgrTest, ANewSoundCutsTheOneStillPlaying) {
    AudioMgr& m = started();
    m.PlaySoundByName("find");
    runFor(0.1);
    m.PlaySoundByName("button_click");
    EXPECT_EQ(m.soundSource->clip()->name(), "Audio/click");
    runFor(0.25);
    EXPECT_FALSE(m.soundSource->isPlaying()) << "the 0.4 s sound is gone with the 0.2 s one";

    m.PlaySoundByName("find");
    runFor(0.3);
    m.PlaySoundByName("find");
    // The restart at 0.3 s carries the sound to 0.7 s, so it still plays at 0.6 s. Without a
    // restart it would have ended at 0.4 s.
    runFor(0.3);
    EXPECT_TRUE(m.soundSource->isPlaying()) << "the same sound starts over";
}

TEST_F(AudioMgrTest, RefusedRequestsLogTheirErrors) {
    // No frame has run yet, so the manager exists but has not read its table.
    auto* early = Node::create("AudioMgr")->addComponent<AudioMgr>();
    {
        mira::test::AudioLog log;
        early->PlayBgmByType(1);
        early->PlaySoundByName("find");
        // Exactly one line per call: a refused call stops at the first check and does not go on to
        // the lookup.
        EXPECT_EQ(log.lines.size(), 2u);
        EXPECT_TRUE(log.has(LogLevel::Error, "Init not Complete!!!!!!!"));
    }
    frames(1);
    struct Case {
        std::function<void(AudioMgr&)> act;
        const char* line;
    };
    const Case cases[] = {
        {[](AudioMgr& a) { a.PlayBgmByType(0); }, "type is Error!!!!!===>0"},
        {[](AudioMgr& a) { a.PlayBgmByType(9); }, "bgMusicDic doesn't Contains Key!!!!!===>9"},
        {[](AudioMgr& a) { a.PlaySoundByName(""); }, "soundName is null or Empty!!!!!"},
        {[](AudioMgr& a) { a.PlaySoundByName("nope"); }, "the sound doesn't Exist!!!!!===>nope"},
        {[](AudioMgr& a) { a.PlaySoundByName("ghost"); }, "Bgm Load Failed !!!!====>missing"},
    };
    for (const auto& c : cases) {
        // A fresh log for each case, so that a line from an earlier refusal cannot satisfy this
        // one.
        mira::test::AudioLog log;
        c.act(*early);
        EXPECT_TRUE(log.has(LogLevel::Error, c.line)) << c.line;
        // A refused request leaves the music source on the clip it had.
        EXPECT_EQ(musicClip(*early), "Audio/home") << c.line;
    }
}

// With no setting stored vibration is on. A stored 0 stops the call before it reaches the native
// side, so the count stays at 1.
TEST_F(AudioMgrTest, VibrateGoesThroughTheNativeUtilityUnlessSwitchedOff) {
    AudioMgr& m = started();
    mira::test::AudioLog log;
    m.Vibrate();
    EXPECT_EQ(native->vibrationCount(), 1);
    EXPECT_TRUE(log.has(LogLevel::Info, "NATIVE: vibrate 1 ms"));
    Settings::current().set(SettingKeys::Vibrate_on, 0);
    m.Vibrate();
    EXPECT_EQ(native->vibrationCount(), 1);
}

TEST_F(AudioMgrTest, TheFirstManagerSurvivesSceneLoadsAndALaterOneRemovesItself) {
    AudioMgr& m = started();
    // A handle turns false once its node is destroyed, which lets the test see the second manager
    // remove its own node.
    Handle<Node> second = Node::create("AudioMgr2");
    second->addComponent<AudioMgr>();
    frames(1);
    EXPECT_FALSE(second);
    engine().loadScene("level");
    frames(1);
    EXPECT_EQ(AudioMgr::Instance(), &m);
    EXPECT_TRUE(m.musicSource->isPlaying());
}

} // namespace
