/*
 * Carries a reward panel from spawning to destruction. create copies the template, Show pops up
 * the body and fills in the count, and the end of the pop-up starts the animation for the reward
 * type. The animation's completion calls Hide, which has the granting button redraw and destroys
 * the panel.
 */
#include "level/GiftPanel.h"

#include "core/PrefebSpawner.h"
#include "core/SAUtil.h"
#include "level/VideoBtn.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <string>

using namespace engine;

GiftPanel* GiftPanel::create(Node* parent) {
    const PrefebSpawner* spawner = PrefebSpawner::Instance();
    const std::string path = spawner ? spawner->GiftPanel : std::string(PrefebSpawner::giftPanelPath);
    Node* copy = PrefebSpawner::spawn(path, parent);
    if (!copy) return nullptr;
    copy->setLocalScale({1, 1, 1});
    copy->setLocalPosition({0, 0, 0});
    auto* panel = copy->getComponent<GiftPanel>();
    if (!panel) {
        Log::warning("GiftPanel", "the template at \"" + path + "\" has no GiftPanel");
        // Without the component nothing could ever close the copy, so it is removed here.
        copy->destroy();
    }
    return panel;
}

void GiftPanel::awake() {
    for (SkeletonGraphic* anim : {hintAnim.get(), ScanAnim.get()}) {
        if (!anim) continue;
        anim->state().onComplete.add(this, &GiftPanel::onAnimComplete);
        anim->node().setActive(false);
    }
}

void GiftPanel::Show(RewardType type, VideoBtn* video, int add) {
    // A handle, because the panel may be gone before the pop-up ends.
    Handle<GiftPanel> self(this);
    SAUtil::WindowScaleShow(moveParent.get(), showSeconds, [self] {
        if (self) self->playGiftAnim();
    });
    giftType = type;
    targetVideoObj = video ? &video->node() : nullptr;
    if (Text* label = AddNum.get()) {
        // An add of 0 hides the label; an add of 2 shows "+2".
        label->node().setActive(add != 0);
        if (add != 0) {
            // Built in place: GCC 12 warns (-Wrestrict) about "+" + to_string at -O2.
            std::string count = "+";
            count += std::to_string(add);
            label->setText(count);
            SAUtil::TextColorFill(label, label->color(), countSeconds, countDelaySeconds);
        }
    }
    // No body to pop: the animation starts at once.
    if (!moveParent) playGiftAnim();
}

void GiftPanel::playGiftAnim() {
    SkeletonGraphic* anim = giftType == RewardType::Scan ? ScanAnim.get() : hintAnim.get();
    // With no animation there is no completion to call Hide, so the panel closes here.
    if (!anim) {
        Log::warning("GiftPanel", "no reward animation for this reward; the panel closes");
        Hide();
        return;
    }
    anim->node().setActive(true);
    anim->state().setAnimation(0, "animation", false);
}

void GiftPanel::onAnimComplete(const TrackEntry&) {
    Hide();
}

void GiftPanel::Hide() {
    // A second call must not get through: the button would refresh twice, and a GiftBtn would
    // announce its charges twice.
    if (hidden_) return;
    hidden_ = true;
    if (Node* button = targetVideoObj.get())
        if (auto* video = button->getComponent<VideoBtn>()) video->refreshUI();
    node().setActive(false);
    node().destroy();
}
