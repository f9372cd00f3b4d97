/*
 * Drives one slot of the item bar: it takes its picture, scrolls the bar toward itself, and on
 * collection bounces, fills its overlay and hides. The scroll rule is a pure function of
 * positions, kept apart from the tween that applies it.
 */
#include "level/BottomChip.h"

#include "level/GameController.h"
#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void BottomChip::Init(GameController* session, std::shared_ptr<Sprite> sprite) {
    if (Image* done = completeImg.get()) done->setFillAmount(0);
    if (Image* picture = showImg.get()) picture->setSprite(std::move(sprite));
    controller = session;
}

Image* BottomChip::frame() const {
    return node().getComponent<Image>();
}

void BottomChip::collected() {
    // The slot gives under the landing item while its tick draws.
    auto bounce = Tweens::sequence();
    bounce->append(Tweens::scale(node(), {landScale, landScale, 1}, landSeconds / 2));
    bounce->append(Tweens::scale(node(), {1, 1, 1}, landSeconds / 2));
    bounce->setMotion(Motion::Flourish);
    Image* done = completeImg.get();
    // Without an overlay there is no fill to wait for, so the slot hides at once.
    if (!done) {
        node().setActive(false);
        return;
    }
    Handle<Node> slot(&node());
    GraphicTweens::fillAmount(*done, 1.0f, fillSeconds)->onComplete([slot] {
        if (slot) slot->setActive(false);
    });
}

// Works on distances from zero. Slot 1500, bar -200, width 3000: 1300 apart, so the target is
// -1700; a width of 1600 would limit it to -1600. Slot 300, bar -900 gives -200. Slot 700, bar
// -200 lies between the two cases and the bar stays.
std::optional<float> BottomChip::scrollTarget(float slotX, float barX, float barWidth) {
    const float p = std::fabs(slotX);
    const float b = std::fabs(barX);
    if (p - b > 1000.0f) {
        float target = -(p + b);
        if (std::fabs(p + b) > barWidth) target = barWidth * (target >= 0 ? 1.0f : -1.0f);
        return target;
    }
    if (p < b) return std::min(100.0f - p, 0.0f);
    return std::nullopt;
}

void BottomChip::ScrollToTarget() {
    Node* bar = node().parent();
    if (!bar) return;
    auto target = scrollTarget(node().anchoredPosition().x, bar->anchoredPosition().x, bar->size().x);
    if (!target) return;
    // Stops a scroll still under way, which would compete for the same position.
    Tweens::kill(*bar);
    Tweens::anchorPosX(*bar, *target, scrollSeconds);
}

void BottomChip::Click() {
    if (Image* f = frame()) f->setRaycastTarget(false);
    GameController* session = controller.get();
    if (!session) return;
    if (Node* third = session->thirdItem()) session->ShowTutor(third);
}

void BottomChip::EnableClick() {
    if (Image* f = frame()) f->setRaycastTarget(true);
}
