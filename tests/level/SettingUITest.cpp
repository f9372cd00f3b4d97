// The level screen's settings drop-down (level/SettingUI), tested on the level scene that carries it.
#include "OutcomeFixture.h"

#include "core/SettingKeys.h"
#include "level/SettingUI.h"
#include "platform/settings/Settings.h"

using namespace engine;
using leveltest::OutcomeTest;

namespace {

class SettingUITest : public OutcomeTest {
protected:
    // Plays a whole level, since the drop-down lives on the level screen. Settings that a test
    // wants in force from the start are stored before this call. Returns null if the level did not
    // become playable.
    SettingUI* dropDown() {
        GameController* s = playLevel();
        if (!s || !s->isPlayable()) return nullptr;
        return Game1UIController::Instance()->setting.get();
    }
    // The mark is the button's first child, and it is active while the switch is off.
    static bool marked(SettingUI& drop, size_t i) { return drop.moveObj[i]->child(0)->activeSelf(); }
};

TEST_F(SettingUITest, OpensToItsFullSizeWithTheSwitchesSpacedAndFoldsBackHidden) {
    SettingUI* drop = dropDown();
    ASSERT_NE(drop, nullptr);
    for (auto& item : drop->moveObj)
        EXPECT_FLOAT_EQ(item->localPosition().y, SettingUI::InitialYPos);
    EXPECT_FALSE(drop->parent->activeSelf());

    drop->ClickOntSettingBtn();
    EXPECT_TRUE(drop->show);
    EXPECT_TRUE(drop->parent->activeSelf());
    EXPECT_EQ(drop->parent->size(), Vec2(198, 0));
    // The extra 0.02 s carries the run just past the end of the animation, so final values are
    // compared.
    runFor(SettingUI::openSeconds + 0.02);
    EXPECT_EQ(drop->parent->size(), Vec2(198, 867));
    // Works out to -135, -305 and -475: steps of 170 downwards from 35.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(drop->moveObj[i]->localPosition().y, 35 - 170.0f * float(i + 1));

    drop->ClickOntSettingBtn();
    EXPECT_FALSE(drop->show);
    EXPECT_TRUE(drop->parent->activeSelf()) << "hidden only once folded";
    runFor(SettingUI::openSeconds + 0.02);
    EXPECT_FALSE(drop->parent->activeSelf());
    // The fold ends at a height of 50, although opening starts from 0; the panel is already hidden
    // by then.
    EXPECT_EQ(drop->parent->size(), Vec2(198, 50));
    for (auto& item : drop->moveObj)
        EXPECT_FLOAT_EQ(item->localPosition().y, SettingUI::InitialYPos);
}

TEST_F(SettingUITest, EachSwitchStoresItsValueAtOnceAndMarksItsButton) {
    auto& settings = Settings::current();
    // The second press must give 0.5, not this 0.3: the switch does not remember the earlier
    // volume.
    settings.set(SettingKeys::Music_on, 0.3f); // a volume other than the switch's own
    settings.set(SettingKeys::Sound_on, 1);
    settings.set(SettingKeys::Vibrate_on, 0);
    SettingUI* drop = dropDown();
    ASSERT_NE(drop, nullptr);
    // Sets the marks from the stored values; a music volume of 0.3 counts as on, so only vibration
    // is marked.
    drop->ShowSettingPanel();
    EXPECT_FALSE(marked(*drop, 0));
    EXPECT_FALSE(marked(*drop, 1));
    EXPECT_TRUE(marked(*drop, 2));

    struct Case {
        void (SettingUI::*press)();
        size_t index;
        const char* key;
        float first, second; // the stored value after the first and second press
    };
    const Case cases[] = {{&SettingUI::OnMusicButton, 0, "music_on", 0.0f, 0.5f},
                          {&SettingUI::OnVoiceButton, 1, "sound_on", 0, 1},
                          {&SettingUI::OnVibrateButton, 2, "vibrate_on", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (float expected : {c.first, c.second}) {
            (drop->*c.press)();
            // The music key holds a float and the other two hold integers, so they need separate
            // reads, brought to float for one comparison.
            const float stored =
                c.index == 0
                    ? settings.get(SettingKeys::Music_on)
                    : float(settings.get(c.index == 1 ? SettingKeys::Sound_on : SettingKeys::Vibrate_on));
            EXPECT_FLOAT_EQ(stored, expected);
            EXPECT_FALSE(settings.hasPendingWrites()) << "saved at once";
            EXPECT_EQ(marked(*drop, c.index), expected == 0);
        }
    }
}

} // namespace
