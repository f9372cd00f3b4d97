/*
 * Drives the story window through the dialogue manager and checks how a text is split into
 * sentences, typed, advanced by taps and closed. The fixture loads three entries; a test opens one
 * by key, lets frames run and reads the label. Closing has two outcomes, chosen by the tutorial
 * flag: inside the tutorial the caller's callback runs, outside it the menu is entered instead.
 * The callback counter and CountingPanel::entered tell them apart.
 */
#include "CharacterFixture.h"

#include "characters/DialogueWindow.h"
#include "characters/RoleMgr.h"
#include "core/BasePanel.h"
#include "core/UIManager.h"
#include "platform/core/Utf8.h"
#include "tutorial/TutorEnterGame.h"

using namespace engine;
using namespace charactertest;

namespace {

class DialogueWindowTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        countingMenu();
        auto* dialogues = DialogueMgr::Instance().dataMgr.get();
        // The separator is |, so "A|B|" gives three sentences with an empty last one, while
        // "silent" has an entry but no text.
        ASSERT_TRUE(dialogues->initialData(R"([
            {"id": "two", "dialogueContent": "A|B|"},
            {"id": "long", "dialogueContent": "这是一个很长很长的句子，要打好一会儿。|Second"},
            {"id": "silent", "dialogueContent": ""}])"));
    }
    DialogueWindow* window() { return DialogueMgr::Instance().dialogueUI.get(); }
    std::string label() { return window()->contentLbl->text(); }
    void tap() { window()->showDialogue(); }
    // Runs until the window's node is gone from view.
    bool closes(double seconds) {
        // The null test comes first, so a destroyed window counts as closed and node() is not
        // called on it.
        return runUntil([&] { return !window() || !window()->node().activeSelf(); }, seconds);
    }
    // The tutorial object is made at first use and then kept, so a test can flip the flag both
    // ways on one instance.
    void tutorialRunning(bool on) {
        if (!tutor) tutor = Node::create("TutorEnterGame")->addComponent<TutorEnterGame>();
        tutor->isStartTutor = on;
    }
    TutorEnterGame* tutor = nullptr;
};

TEST_F(DialogueWindowTest, ATrailingSeparatorMakesAnEmptyLastSentenceAndTheNextTapCloses) {
    tutorialRunning(true);
    int done = 0;
    DialogueMgr::Instance().ShowDialogueUI("two", [&] { ++done; });
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->dialogueArr, (std::vector<std::string>{"A", "B", ""}));
    runFor(1.2); // the portrait's slide and the panel's pop
    EXPECT_EQ(label(), "A") << "the first sentence types without a tap";
    EXPECT_TRUE(window()->nextIcon->activeSelf()) << "the marker asks for the next tap";
    tap();
    frames();
    EXPECT_EQ(label(), "B");
    tap();
    frames();
    EXPECT_EQ(label(), "");
    EXPECT_EQ(done, 0);
    tap();
    ASSERT_TRUE(closes(2));
    EXPECT_EQ(done, 1) << "in the tutorial the close calls back";
    EXPECT_EQ(CountingPanel::entered, 0) << "and does not push the menu";
    tap();
    window()->hide();
    frames(60);
    EXPECT_EQ(done, 1) << "hide runs once per set-up";
}

TEST_F(DialogueWindowTest, ATapWhileTypingStartsTheNextSentenceAtOnceAndCharactersStayWhole) {
    tutorialRunning(true);
    DialogueMgr::Instance().ShowDialogueUI("long", nullptr);
    runFor(1.0);
    frames(2);
    const std::string partial = label();
    EXPECT_TRUE(window()->isTyping());
    EXPECT_GT(Utf8::codePointCount(partial), 0u);
    // prefixBytes gives the byte length of the first n whole characters. If that equals the
    // label's size, the label ends on a character boundary; these characters take three bytes each
    // in UTF-8, so a cut at an arbitrary byte would show.
    EXPECT_EQ(Utf8::prefixBytes(partial, Utf8::codePointCount(partial)), partial.size());
    EXPECT_EQ(std::string("这是一个很长很长的句子，要打好一会儿。").compare(0, partial.size(), partial), 0)
        << "never half a character";
    tap();
    frames(5);
    EXPECT_EQ(label(), "Second") << "the unfinished sentence is not completed first";
}

TEST_F(DialogueWindowTest, OutsideTheTutorialTheCloseReturnsToTheMenuWithoutTheCallback) {
    actions(spot(3));
    RoleAction* role = spawn();
    role->SetRoleState(ActionState::MissionPlay);
    Node::create("RoleMgr")->addComponent<RoleMgr>()->roleDic[1] = role;
    int done = 0;
    DialogueMgr::Instance().ShowDialogueUI("two", [&] { ++done; });
    runFor(1.2);
    window()->DialogueFinish();
    ASSERT_TRUE(closes(2));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(CountingPanel::entered, 1);
    EXPECT_EQ(role->actionState, ActionState::Idle) << "the characters go back to their day";
}

TEST_F(DialogueWindowTest, AKeyWithoutAStoryShowsNothingAndClosesAtOnce) {
    for (bool inTutorial : {true, false}) {
        tutorialRunning(inTutorial);
        lines.clear();
        int done = 0;
        // The panel counter outlives a pass of the loop, so it is zeroed here. The log lines are
        // cleared for the same reason, or the second pass would find the first one's message.
        CountingPanel::entered = 0;
        DialogueMgr::Instance().ShowDialogueUI("missing", [&] { ++done; });
        EXPECT_TRUE(logged("the dialogue \"missing\" has no entry"));
        EXPECT_FALSE(window()->node().activeSelf());
        EXPECT_EQ(done, inTutorial ? 1 : 0);
        EXPECT_EQ(CountingPanel::entered, inTutorial ? 0 : 1);
    }
    tutorialRunning(true);
    int done = 0;
    DialogueMgr::Instance().ShowDialogueUI("silent", [&] { ++done; });
    EXPECT_EQ(done, 1) << "an entry without a story reads as closed too";
}

} // namespace
