// The level's guide hooks driving the overlay: a level session over the loopback server.
#include "core/SettingKeys.h"
#include "level/LevelFixture.h"

#include "level/BottomChip.h"
#include "level/Chip.h"
#include "level/Game1UIController.h"
#include "platform/input/UiRaycaster.h"
#include "platform/render/Texture.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "scenes/TutorialScene.h"
#include "tutorial/Focus.h"
#include "tutorial/SearchLight.h"
#include "tutorial/TutorArrow.h"
#include "tutorial/TutorDIalogue.h"
#include "tutorial/TutorMgr.h"

using namespace engine;

namespace {

// Adds the guide overlay to a level session and serves one level of four items; a test that needs
// other levels calls serveLevels again before play().
class LevelGuidesTest : public leveltest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The overlay has to exist before TutorMgr::Instance() is read and before a test calls
        // play(), which may open a guide straight away.
        TutorialScene::buildTutorMgr(&engine().persistentScene().root());
        frames();
        mgr = TutorMgr::Instance();
        ASSERT_NE(mgr, nullptr);
        serveLevels({{"g1-guides", leveltest::levelFile(leveltest::spreadItems(4))}});
    }
    // Where a node's screen point lands on the overlay canvas (half a pixel per unit, centred).
    static Vec2 overlayPointOf(const Node& n) { return (TutorMgr::screenPointOf(n) - Vec2{360, 640}) * 2.0f; }
    // Until the spotlight has closed on its target.
    void settle() {
        // Gives up after 120 frames, so a spotlight that never closes fails the check below
        // instead of hanging. That ASSERT leaves only settle(), not the test calling it.
        for (int i = 0; i < 120 && mgr->focus->focusLocal; ++i)
            frames(1);
        ASSERT_FALSE(mgr->focus->focusLocal);
    }

    TutorMgr* mgr = nullptr;
};

TEST_F(LevelGuidesTest, FirstLevelPointsAtTheSlotThenAtTheItemAndTheFindHidesIt) {
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    Node* third = s->thirdItem();
    ASSERT_NE(third, nullptr);
    Node& slot = third->getComponent<Chip>()->bottomChip->node();

    // Step one: the slot, with the explanation.
    ASSERT_TRUE(Settings::current().hasKey(SettingKeys::HuntPlayTutor1));
    ASSERT_TRUE(mgr->parent->activeSelf());
    settle();
    // The conversion takes the screen centre (360, 640) as origin and doubles: a slot at screen
    // (360, 140) lands at (0, -1000).
    const Vec2 slotAt = overlayPointOf(slot);
    EXPECT_NEAR(mgr->highlightPosition().x, slotAt.x, 0.5f);
    EXPECT_NEAR(mgr->highlightPosition().y, slotAt.y, 0.5f);
    auto* arrow = mgr->Arrow->getComponent<TutorArrow>();
    // The arrow travels from 300 to 270 units above the slot, so 30 units towards it.
    EXPECT_NEAR(arrow->startMovePos.y, slotAt.y + 300, 0.5f) << "above the slot, pointing down";
    EXPECT_NEAR(arrow->endMovePos.y, slotAt.y + 270, 0.5f);
    ASSERT_TRUE(mgr->tutorDialogue->activeSelf());
    EXPECT_EQ(mgr->tutorDialogue->getComponent<TutorDIalogue>()->content->text(), "UI_guide_dialogue2");
    EXPECT_FALSE(s->showTutor);

    // Step two (what the slot's tap calls): the item itself, arrow only.
    s->ShowTutor(third);
    EXPECT_TRUE(s->showTutor);
    EXPECT_EQ(Settings::current().get(SettingKeys::HuntPlayTutor2), 1);
    EXPECT_FALSE(mgr->tutorDialogue->activeSelf());
    settle();
    const Vec2 itemAt = overlayPointOf(*third);
    EXPECT_NEAR(arrow->startMovePos.y, itemAt.y - 300, 0.5f) << "below the item, pointing up";
    EXPECT_NEAR(mgr->Arrow->localEulerAngles().z, 0, 1e-4f);

    // The item's own touch goes through the highlight, and finding it ends the guide.
    const Vec2 tapPoint = third->getComponent<Chip>()->screenCentre();
    // A SearchLight hit here would mean that the overlay takes the touch. The cast also gives
    // nullptr when nothing is hit, so it is the tap below that proves the item receives it.
    EXPECT_EQ(dynamic_cast<SearchLight*>(UiRaycaster::raycast(tapPoint).graphic), nullptr);
    tapAt(tapPoint);
    EXPECT_FALSE(mgr->parent->activeSelf());
}

TEST_F(LevelGuidesTest, BothStepsDoneShowNothing) {
    // Both keys must be set before play(), because the first step opens while the level starts.
    Settings::current().set(SettingKeys::HuntPlayTutor1, 1);
    Settings::current().set(SettingKeys::HuntPlayTutor2, 1);
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_FALSE(mgr->parent->activeSelf());
    EXPECT_FALSE(s->showTutor);
}

TEST_F(LevelGuidesTest, SecondLevelPointsAtTheFindButtonWithItsPicture) {
    // SetUp served a single level, so a second one is needed before index 2 can be selected.
    serveLevels({{"g1-one", leveltest::levelFile(leveltest::spreadItems(4))},
                 {"g1-two", leveltest::levelFile(leveltest::spreadItems(4))}});
    LevelDataMgr::Instance().setCurrentLevelIndex(2);
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    auto* screen = s->UIController->getComponent<Game1UIController>();
    ASSERT_NE(screen, nullptr);
    Node* button = screen->findBtn.get();
    ASSERT_NE(button, nullptr);
    s->ShowTutor(nullptr);
    settle();
    // The spotlight borrows the button's sprite and width, so its opening has the shape of the
    // button.
    EXPECT_EQ(mgr->focus->tutorShowArea->getComponent<Image>()->sprite(),
              button->getComponent<Image>()->sprite());
    EXPECT_NEAR(mgr->focus->tutorShowArea->size().x, button->size().x, 1e-3f);
    const Vec2 at = overlayPointOf(*button);
    auto* arrow = mgr->Arrow->getComponent<TutorArrow>();
    // Here the arrow covers 100 units, from 300 to 200 above the button, and the dialogue sits
    // higher still, at 600.
    EXPECT_NEAR(arrow->startMovePos.y, at.y + 300, 0.5f);
    EXPECT_NEAR(arrow->endMovePos.y, at.y + 200, 0.5f);
    EXPECT_EQ(mgr->tutorDialogue->getComponent<TutorDIalogue>()->content->text(), "UI_guide_dialogue4");
    EXPECT_NEAR(mgr->tutorDialogue->anchoredPosition().y, at.y + 600, 0.5f);

    // The find button takes its press through the spotlight, remembers the guide and ends it.
    tapAt(TutorMgr::screenPointOf(*button));
    // Unlike the slot step, which is stored on showing, this guide is checked as stored after the
    // press.
    EXPECT_EQ(Settings::current().get(SettingKeys::FindBtnTutor), 1);
    EXPECT_FALSE(mgr->parent->activeSelf());
    // The guide closes with the tap itself, while the find is given two more frames before its
    // effect is checked.
    frames(2);
    EXPECT_TRUE(s->focusShow) << "and the find itself ran";
}

} // namespace
