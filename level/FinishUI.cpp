/*
 * Stages the finish screen as a timed sequence and then leads home. Init hides the parts and pops
 * the body in; onBodyIn reveals character, star, counter, continue button and gift on their own
 * delays. OnContinue flies a star to the counter, or skips the flight in a replay, and both ways
 * meet in onStarArrived, which closes the curtain and loads the home scene. The replay flag must
 * be set before Init, because the delayed steps read it.
 */
#include "level/FinishUI.h"

#include "content/AudioMgr.h"
#include "core/AnimMgr.h"
#include "core/GameDataMgr.h"
#include "core/SAUtil.h"
#include "level/Game1UIController.h"
#include "monetisation/ADController.h"
#include "monetisation/ADS_SwitchData.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

void setShown(Node* node, bool shown) {
    if (node) node->setActive(shown);
}

void playOn(SkeletonGraphic* anim, int track, const char* name, bool loop) {
    if (!anim) return;
    // A copy: initialize assigns dataPath from its argument.
    if (!anim->isValid() && !anim->dataPath.empty()) anim->initialize(std::string(anim->dataPath));
    anim->state().setAnimation(track, name, loop);
}

} // namespace

void FinishUI::awake() {
    const float w = float(Screen::width()), h = float(Screen::height());
    // Keeps the width at 1440 and follows the screen's proportions: 720 x 1600 pixels gives 1440 x
    // 3200. A zero width is skipped to avoid dividing by it.
    if (w > 0) node().setSize({1440, 1440 / w * h});
}

void FinishUI::Init() {
    setShown(roleAnim ? &roleAnim->node() : nullptr, false);
    setShown(starAnim ? &starAnim->node() : nullptr, false);
    setShown(continueBtn ? &continueBtn->node() : nullptr, false);
    setShown(starCount ? starCount->node().parent() : nullptr, false);
    setShown(GiftBtn.get(), false);
    setShown(GiftDesc.get(), false);
    setShown(replayText.get(), false);
    colsed = false;
    arrived_ = false;
    // Starts one below the stored balance, so the counter can step up to the real value when the
    // star lands: with 8 stored it shows 7, then 8.
    showStarBalance(GameDataMgr::Instance().getStar() - 1);
    Handle<FinishUI> self(this);
    SAUtil::WindowScaleShow(moveParent.get(), showSeconds, [self] {
        if (self) self->onBodyIn();
    });
    // Init may run again on the same screen; the flag keeps the animation handlers from being
    // added twice.
    if (!listening_) {
        listening_ = true;
        if (roleAnim) roleAnim->state().onComplete.add(this, &FinishUI::onRoleComplete);
        if (starAnim) starAnim->state().onComplete.add(this, &FinishUI::onStarComplete);
    }
}

void FinishUI::showStarBalance(int balance) {
    if (Text* text = starCount.get()) text->setText(std::to_string(balance));
}

void FinishUI::onBodyIn() {
    if (SkeletonGraphic* role = roleAnim.get()) {
        role->node().setActive(true);
        playOn(role, 0, "chuxian", false);
    }
    invoke(starDelaySeconds, [this] {
        if (replay) {
            setShown(replayText.get(), true);
        } else if (SkeletonGraphic* star = starAnim.get()) {
            star->node().setActive(true);
            playOn(star, 0, "chuxian", false);
        }
        // Nested in the star's delay, so the counter and continue appear 0.46 + 1.0 = 1.46 s after
        // the body is in. The gift, on its own timer, is there at 0.6 s, before continue can be
        // pressed.
        invoke(counterDelaySeconds, [this] {
            if (!replay) setShown(starCount ? starCount->node().parent() : nullptr, true);
            setShown(continueBtn ? &continueBtn->node() : nullptr, true);
        });
    });
    invoke(giftDelaySeconds, [this] {
        setShown(GiftBtn.get(), true);
        setShown(GiftDesc.get(), true);
    });
}

void FinishUI::onRoleComplete(const TrackEntry& entry) {
    // The check on the name starts the loop once the entrance ends and ignores completions of the
    // loop itself.
    if (entry.animationName == "chuxian") playOn(roleAnim.get(), 0, "xunhuan", true);
}

void FinishUI::onStarComplete(const TrackEntry& entry) {
    if (entry.animationName == "chuxian") playOn(starAnim.get(), 1, "xunhuan", true);
}

void FinishUI::OnContinue() {
    if (colsed) return;
    setShown(GiftBtn.get(), false);
    colsed = true;
    Node* star = finishiStar.get();
    Node* target = starImage.get();
    // No star was won in a replay: nothing flies.
    if (replay || !star || !target) {
        onStarArrived();
        return;
    }
    star->setActive(true);
    const Vec3 p0 = star->position();
    const Vec3 p2 = target->position();
    const Vec3 d = p2 - p0;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // With star and target at the same point there is no direction, so zero is used instead of
    // dividing by zero.
    const Vec3 towards = length > 0 ? d * (1.0f / length) : Vec3{0, 0, 0};
    // The control point lies a tenth of the way along, shifted 3 units left: from (0, 0) to (0,
    // 1000) it is (-3, 100), which bends the path slightly.
    const Vec3 p1 = p0 + towards * (0.1f * length) + Vec3{-3, 0, 0};

    ADS_SwitchData* adsSwitch = ADS_SwitchData::Instance();
    ADController* ads = ADController::Instance();
    // Reached only when a star flies; a replay has already returned above and shows no
    // interstitial here.
    if (adsSwitch && adsSwitch->GetGameShowADS() && ads &&
        ads->IsAvailableInterstitial(InterstitialType::Complete))
        ads->ShowInterstitial("inter", InterstitialType::Complete);

    Handle<FinishUI> self(this);
    SAUtil::doBezierMove(
        star, p0, p1, p2, flightSeconds, flightPoints, EaseType::Linear,
        [self] {
            if (self) self->onStarArrived();
        },
        flightScale);
}

void FinishUI::onStarArrived() {
    arrived_ = true;
    showStarBalance(GameDataMgr::Instance().getStar());
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBgmByType(1);
    invoke(curtainDelaySeconds, [] {
        if (AnimMgr* curtain = AnimMgr::Instance()) curtain->PlaySwitchSceneAnimClose();
    });
    // Counted from the same moment as the curtain's delay, so the curtain has 1.0 s to close
    // before the scene changes.
    invoke(homeDelaySeconds, [] { Game1UIController::loadScene(); });
}
