/*
 * Checks the manager that combines spotlight, arrow, hand and text panel into one guide. The
 * fixture builds the overlay and a target at (200, -300) on a separate canvas. A Show call sets
 * the highlight's picture at once, but the pointers appear after the spotlight has closed, so
 * tests call settle() before reading positions. The remaining tests cover replacing a guide,
 * hiding it and letting touches through.
 */
#include "tutorial/TutorMgr.h"

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/input/UiRaycaster.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "scenes/TutorialScene.h"
#include "support/EngineTest.h"
#include "tutorial/Focus.h"
#include "tutorial/TutorArrow.h"
#include "tutorial/TutorDIalogue.h"

using namespace engine;

namespace {

// The overlay template on a 720 x 1280 screen, and a target on a screen canvas of the same scale.
class TutorMgrTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::setSize(720, 1280);
        TutorialScene::buildTutorMgr(nullptr);
        // The target lives outside the overlay, so the manager has to convert its position between
        // canvases. With equal scales the numbers stay the same, which lets the tests compare them
        // directly.
        Node* screenCanvas = Node::createUi("Screen");
        screenCanvas->addComponent<Canvas>()->layout();
        target = Node::createUi("Slot", screenCanvas, {200, 200});
        target->setAnchoredPosition({200, -300});
        frames();
        mgr = TutorMgr::Instance();
        ASSERT_NE(mgr, nullptr);
        // Gives the fallback picture an identity of its own, so that a sprite comparison can tell
        // it from one passed in.
        mgr->defalutHighLightSp = Sprite::whole(Texture::empty(), "default");
    }
    // Until the spotlight has closed on its target.
    void settle() {
        // Steps frame by frame because the closing time is not assumed; the limit of 120 turns a
        // spotlight that never closes into a failure instead of a hang.
        for (int i = 0; i < 120 && mgr->focus->focusLocal; ++i)
            frames(1);
        ASSERT_FALSE(mgr->focus->focusLocal);
    }
    Node* ring() { return mgr->focus->circles.front().get(); }
    Vec2 arrowStart() { return mgr->Arrow->getComponent<TutorArrow>()->startMovePos; }
    Image* highlightPicture() { return mgr->focus->tutorShowArea->getComponent<Image>(); }

    TutorMgr* mgr = nullptr;
    Node* target = nullptr;
};

TEST_F(TutorMgrTest, OverlayIsHiddenUntilAGuideShows) {
    EXPECT_FALSE(mgr->parent->activeSelf());
    EXPECT_FALSE(mgr->ChangeDecorateTutor);
}

TEST_F(TutorMgrTest, ArrowWithDialogueAimsAtTheHighlightOnceItHasShrunk) {
    mgr->ShowArrowWithDialogueTutor(target, {200, 200}, "Tap it", nullptr, {300, 270}, 600,
                                    TutorArrow::FaceBot);
    EXPECT_TRUE(mgr->parent->activeSelf());
    EXPECT_FALSE(mgr->Arrow->activeSelf()) << "nothing points before the highlight is in place";
    EXPECT_EQ(highlightPicture()->sprite(), mgr->defalutHighLightSp);
    settle();

    const Vec2 at = mgr->highlightPosition();
    EXPECT_NEAR(at.x, 200, 1e-3f);
    EXPECT_NEAR(at.y, -300, 1e-3f);
    EXPECT_TRUE(mgr->Arrow->activeSelf());
    // FaceBot starts the arrow 300 above the target: -300 + 300 = 0.
    EXPECT_NEAR(arrowStart().x, 200, 1e-3f);
    EXPECT_NEAR(arrowStart().y, 0, 1e-3f);
    Node* panel = mgr->tutorDialogue.get();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->getComponent<TutorDIalogue>()->content->text(), "Tap it");
    // The target's x of 200 lies beyond the panel's right limit, so the panel stops at maxX, while
    // y is -300 + 600 = 300.
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, TutorDIalogue::maxX);
    EXPECT_NEAR(panel->anchoredPosition().y, 300, 1e-3f);
}

TEST_F(TutorMgrTest, ArrowOnlyGuideShiftsTheArrowAndUsesTheGivenOrDefaultPicture) {
    auto own = Sprite::whole(Texture::empty(), "button");
    // The {400, 0} shift moves the arrow alone, and the final flag decides whether the ring is
    // shown.
    mgr->ShowArrowTutor(target, {200, 200}, {300, 200}, own, {400, 0}, TutorArrow::FaceUp, false);
    EXPECT_EQ(highlightPicture()->sprite(), own);
    EXPECT_FALSE(ring()->activeSelf());
    settle();
    // FaceUp comes from below: (200, -300 - 300) plus the shift (400, 0) gives (600, -600).
    EXPECT_NEAR(arrowStart().x, 600, 1e-3f);
    EXPECT_NEAR(arrowStart().y, -600, 1e-3f);
    EXPECT_FALSE(mgr->tutorDialogue->activeSelf());

    // Called over the running guide: a null picture must bring back the default rather than keep
    // "button", and the ring must return.
    mgr->ShowArrowTutor(target, {200, 200}, {300, 240}, nullptr, {0, 0}, TutorArrow::FaceUp, true);
    EXPECT_EQ(highlightPicture()->sprite(), mgr->defalutHighLightSp);
    EXPECT_TRUE(ring()->activeSelf());
}

TEST_F(TutorMgrTest, LongPressPlacesTheHandBesideTheHighlightAndTheTextBelow) {
    mgr->showLongPressHand(target, {430, 355}, nullptr, "Hold", 500);
    settle();
    Node* hand = mgr->LongPressHand.get();
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_NEAR(hand->anchoredPosition().x, 200 - 228, 1e-3f);
    EXPECT_NEAR(hand->anchoredPosition().y, -300 - 120, 1e-3f);
    EXPECT_FALSE(mgr->Arrow->activeSelf());
    // The text uses the FaceUp placement, so its offset of 500 goes downwards: -300 - 500 = -800.
    EXPECT_NEAR(mgr->tutorDialogue->anchoredPosition().y, -800, 1e-3f);
    EXPECT_EQ(mgr->arrowDirection, TutorArrow::FaceUp);
}

TEST_F(TutorMgrTest, NewGuideReplacesTheOldAndHideEndsIt) {
    mgr->ShowArrowWithDialogueTutor(target, {200, 200}, "Tap it", nullptr, {300, 270}, 600,
                                    TutorArrow::FaceBot);
    settle();
    mgr->ShowArrowTutor(target, {200, 200}, {300, 240}, nullptr, {0, 0}, TutorArrow::FaceUp, true);
    EXPECT_FALSE(mgr->tutorDialogue->activeSelf());
    // The old arrow is hidden as soon as the new guide starts and comes back once the new
    // spotlight has closed.
    EXPECT_FALSE(mgr->Arrow->activeSelf());
    settle();
    // Without an arrow on show here, the count of zero tweens after HideTutor would prove nothing.
    ASSERT_TRUE(mgr->Arrow->activeSelf());

    mgr->HideTutor();
    EXPECT_FALSE(mgr->parent->activeSelf());
    EXPECT_EQ(Tweens::countOf(*mgr->Arrow), 0) << "the arrow's loop ends with the overlay";
}

TEST_F(TutorMgrTest, TheGuideNeverTakesTouches) {
    // A guide whose target cannot be used (a hint with no charge and no video) must not lock the
    // screen: the dimming only shows the way.
    target->addComponent<Image>();
    Node* elsewhere = Node::createUi("Other", target->parent(), {200, 200});
    // Well away from the 200 x 200 highlight around (200, -300), so this one is under the dimmed
    // part. The two raycasts thus cover both the lit and the dark area.
    elsewhere->setAnchoredPosition({-200, 300});
    elsewhere->addComponent<Image>();
    mgr->ShowArrowTutor(target, {200, 200}, {300, 240}, nullptr, {0, 0}, TutorArrow::FaceUp, true);
    settle();
    frames();
    EXPECT_EQ(UiRaycaster::raycast(TutorMgr::screenPointOf(*target)).graphic, target->getComponent<Image>());
    EXPECT_EQ(UiRaycaster::raycast(TutorMgr::screenPointOf(*elsewhere)).graphic,
              elsewhere->getComponent<Image>());
}

} // namespace
