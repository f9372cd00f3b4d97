/*
 * Wins a level and checks the finish screen that follows: its layout on three screen shapes, the
 * order in which its parts appear, the star's flight to the counter and the interstitial on
 * leaving. The win stores the new star at once, but the counter shows the old balance until the
 * flying star lands. OnContinue() hides the gift, starts that flight and leads home after a delay,
 * and pressing it again must change nothing. Positions are compared in screen pixels, so nodes and
 * skeleton poses can be measured alike.
 */
#include "OutcomeFixture.h"

#include "core/SettingKeys.h"
#include "level/Chip.h"
#include "level/Game1UIController.h"
#include "monetisation/ADController.h"
#include "monetisation/ADS_SwitchData.h"
#include "platform/core/Screen.h"
#include "platform/settings/Settings.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

using namespace engine;
using leveltest::OutcomeTest;

namespace {

class FinishUITest : public OutcomeTest {};

// A node counts as shown only if its parents are active too; null counts as hidden.
bool shown(const Node* n) {
    return n && n->activeInHierarchy();
}

// Gives the name and the mode in one string, such as "chuxian once", so one comparison checks
// both. It is empty without a skeleton or when nothing plays on the track.
std::string playing(SkeletonGraphic* anim, int track) {
    const TrackEntry* entry = anim ? anim->state().current(track) : nullptr;
    return entry ? entry->animationName + (entry->loop ? " loop" : " once") : "";
}

// Where a part of the screen shows, in screen pixels: a node's rectangle, or what a skeleton's pose
// shows (of one slot, or all).
Rect onScreen(GameController* s, const Node& n, Rect local) {
    const Vec2 a = s->canvas->worldToScreen(n.transformPoint(local.min()));
    const Vec2 b = s->canvas->worldToScreen(n.transformPoint(local.max()));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
Rect onScreen(GameController* s, SkeletonGraphic& anim, std::string_view slot = {}) {
    // The bounds follow the bones' world transforms, so these are brought up to date with the
    // current pose first.
    anim.skeleton()->updateWorldTransforms();
    return onScreen(s, anim.node(), anim.skeleton()->bounds(slot));
}
// Strict comparisons let parts touch: spans 0 to 10 and 10 to 20 do not overlap, since 10 < 10 is
// false.
bool overlap(Rect a, Rect b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST_F(FinishUITest, NothingCoversAnythingElseOnEveryScreenShape) {
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::setSize(w, h);
        // The orthographic size is half the visible height, so this keeps 100 pixels to a world
        // unit on every shape: 6.4 for 1280, 11.7 for 2340.
        camera_->orthographicSize = float(h) / 200.0f;
        GameController* s = playLevel();
        ASSERT_TRUE(s && s->isPlayable());
        // Each item is scrolled into view before the tap, because the tap goes to a screen
        // position. The loop ends only when every tap has removed its item, and the 1.2 s gives
        // the game time to do that.
        while (Node* item = s->firstRemainingItem()) {
            s->MoveChipToViewport(item, 0.05f);
            runFor(0.1);
            tapAt(item->getComponent<Chip>()->screenCentre());
            runFor(1.2);
        }
        framesUntil(
            [] { return Game1UIController::Instance() && Game1UIController::Instance()->finishiPanel; });
        FinishUI* f = Game1UIController::Instance()->finishiPanel->getComponent<FinishUI>();
        ASSERT_NE(f, nullptr);
        runFor(4); // everything has popped in
        Node* title = f->moveParent->find("Text");
        ASSERT_NE(title, nullptr);
        // The counter is measured by its parent, which frames the number, and the star by its own
        // slot, so effects in other slots do not count as overlap.
        const std::pair<const char*, Rect> parts[] = {
            {"title", onScreen(s, *title, title->rect())},
            {"counter", onScreen(s, *f->starCount->node().parent(), f->starCount->node().parent()->rect())},
            {"star", onScreen(s, *f->starAnim, "star")},
            {"Mira", onScreen(s, *f->roleAnim)},
            {"continue", onScreen(s, f->continueBtn->node(), f->continueBtn->node().rect())},
            {"gift", onScreen(s, *f->GiftBtn, f->GiftBtn->rect())},
            {"caption", onScreen(s, *f->GiftDesc, f->GiftDesc->rect())},
        };
        for (size_t i = 0; i < std::size(parts); ++i) {
            const Rect r = parts[i].second;
            EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= float(w) && r.yMax() <= float(h))
                << parts[i].first << " is on the screen";
            // Starting at i + 1 compares each pair once: 7 parts make 21 pairs.
            for (size_t j = i + 1; j < std::size(parts); ++j)
                EXPECT_FALSE(overlap(r, parts[j].second)) << parts[i].first << " and " << parts[j].first;
        }
        f->OnContinue();
        EXPECT_FALSE(f->GiftDesc->activeInHierarchy()) << "the caption leaves with its button";
        // Gives the level time to unload before the next shape starts a new one.
        runFor(4);
        frames(2);
    }
    // The screen size is shared state, so it is put back for the tests that follow.
    Screen::setSize(720, 1280);
}

TEST_F(FinishUITest, RevealsInTurnAndCountsTheNewStarOnlyWhenTheFlyingStarLands) {
    Settings::current().set(SettingKeys::allStar, 5);
    GameController* s = playLevel();
    ASSERT_TRUE(s && s->isPlayable());
    FinishUI* f = win(s);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Settings::current().get(SettingKeys::allStar), 6);
    EXPECT_EQ(f->starCount->text(), "5") << "the balance before this win's star";
    // The width is fixed at 1440 and the height follows the screen's shape: 1440 / 720 * 1280 =
    // 2560.
    EXPECT_EQ(f->node().size(), Vec2(1440, 1440.0f / 720 * 1280));
    Node* counter = f->starCount->node().parent();
    for (const Node* hidden : {&f->roleAnim->node(), &f->starAnim->node(), &f->continueBtn->node(), counter,
                               f->GiftBtn.get(), f->GiftDesc.get()})
        EXPECT_FALSE(shown(hidden)) << hidden->name();

    runFor(FinishUI::showSeconds + 0.02); // the body is in
    EXPECT_TRUE(shown(&f->roleAnim->node()));
    EXPECT_EQ(playing(f->roleAnim.get(), 0), "chuxian once");
    EXPECT_FALSE(shown(&f->starAnim->node()));
    runFor(0.5); // 0.52 s after the body
    EXPECT_TRUE(shown(&f->starAnim->node()));
    EXPECT_EQ(playing(f->starAnim.get(), 0), "chuxian once");
    EXPECT_FALSE(shown(f->GiftBtn.get()));
    // Now 0.62 s after the body, so the gift and its caption appear between 0.52 and 0.62 s, after
    // the star and before the continue button.
    runFor(0.1);
    EXPECT_TRUE(shown(f->GiftBtn.get()));
    EXPECT_TRUE(shown(f->GiftDesc.get()));
    EXPECT_FALSE(shown(&f->continueBtn->node()));
    runFor(0.9); // 1.52 s after the body: 1.06 s after the star
    EXPECT_TRUE(shown(&f->continueBtn->node()));
    EXPECT_TRUE(shown(counter));

    runFor(3); // both pop-ins are over
    EXPECT_EQ(playing(f->roleAnim.get(), 0), "xunhuan loop");
    // The star's loop runs on track 1, while the role's loop takes over track 0 from its entrance.
    EXPECT_EQ(playing(f->starAnim.get(), 1), "xunhuan loop");

    // Read before the flight starts, so the landing is compared with where the counter's star
    // stood at the press.
    const Vec3 target = f->starImage->position();
    f->OnContinue();
    f->OnContinue();
    EXPECT_FALSE(shown(f->GiftBtn.get())) << "hidden at once";
    EXPECT_TRUE(shown(f->finishiStar.get()));
    runFor(FinishUI::flightSeconds - 0.1);
    EXPECT_EQ(f->starCount->text(), "5") << "still in flight";
    // Ends 0.05 s after the flight time; the check before it was 0.1 s short.
    runFor(0.15);
    EXPECT_TRUE(f->starArrived());
    EXPECT_EQ(f->starCount->text(), "6");
    const Vec3 landed = f->finishiStar->position();
    EXPECT_NEAR(landed.x, target.x, 1e-3);
    EXPECT_NEAR(landed.y, target.y, 1e-3);
    EXPECT_NEAR(f->finishiStar->localScale().x, FinishUI::flightScale, 1e-3);
    EXPECT_TRUE(levelLoaded());
    // A third press, now after the landing, must add neither a star nor a second return.
    f->OnContinue();
    runFor(FinishUI::homeDelaySeconds);
    EXPECT_FALSE(levelLoaded());
    runFor(2);
    EXPECT_EQ(returnsHome_, 1) << "continue pressed three times returns once";
    EXPECT_EQ(Settings::current().get(SettingKeys::allStar), 6) << "one star only";
}

// The completion interstitial is asked for only with ads on; the placement check reports its request.
TEST_F(FinishUITest, CompletionInterstitialIsAskedForOnlyWithAdsSwitchedOn) {
    for (bool adsOn : {false, true}) {
        SCOPED_TRACE(adsOn);
        native_->calls.clear();
        LevelDataMgr::resetForTests();
        auto& settings = Settings::current();
        settings.set(SettingKeys::interstitial_start_level, 1);
        settings.set(SettingKeys::interstitial_interval, 0);
        settings.set(SettingKeys::interstitial_CD, 0);
        Node* adsNode = Node::create("Ads");
        adsNode->addComponent<ADController>();
        auto* adsSwitch = adsNode->addComponent<ADS_SwitchData>();
        GameController* s = playLevel();
        ASSERT_TRUE(s && s->isPlayable());
        FinishUI* f = win(s);
        ASSERT_NE(f, nullptr);
        adsSwitch->gameShowADS = adsOn; // after its file load settled
        runFor(3);
        // Drops what the win itself logged, so a request found below belongs to the continue
        // button.
        native_->calls.clear();
        f->OnContinue();
        EXPECT_EQ(tracked("interstitial_request"), adsOn);
        if (adsOn) {
            EXPECT_NE(trackedProperties("interstitial_request").dump().find("complete"), std::string::npos);
        }
        runFor(2.5);
        EXPECT_FALSE(levelLoaded());
        // Each round makes its own Ads node, so the old one is destroyed and a frame passes before
        // the next is built.
        adsNode->destroy();
        frames();
    }
}

} // namespace
