#include "tutorial/TutorArrow.h"

#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"

#include <cmath>
#include <numbers>

using namespace engine;

Vec2 TutorArrow::directionOf(int arrowDirection) {
    switch (arrowDirection) {
    case FaceBot:
        return {0, -1};
    case FaceBotRight:
        return {0.5f, -0.5f};
    case FaceBotLeft:
        return {-0.5f, -0.5f};
    default:
        return {0, 1};
    }
}

float TutorArrow::rotationFor(Vec2 direction) {
    // Rotating by a turns the up axis (0, 1) into (-sin a, cos a).
    return std::atan2(-direction.x, direction.y) * 180.0f / std::numbers::pi_v<float>;
}

void TutorArrow::awake() {
    if (!SelfRect) SelfRect = &node();
}

void TutorArrow::Show(Vec2 targetPos, Vec2 offset, int arrowDirection) {
    Node* self = SelfRect ? SelfRect.get() : &node();
    if (!self) return;
    Node* head = self->child(0);
    Tweens::kill(*self);
    if (head) {
        Tweens::kill(*head);
        head->setLocalScale({1, 1, 1});
    }
    self->setActive(true);

    faceDir = directionOf(arrowDirection);
    self->setLocalEulerAngles({0, 0, rotationFor(faceDir)});
    startMovePos = targetPos - faceDir * offset.x;
    endMovePos = targetPos - faceDir * offset.y;
    self->setAnchoredPosition(startMovePos);

    auto loop = Tweens::sequence();
    // Explicit start values: each pass of the loop replays the same legs from the same places.
    auto in = Tweens::anchorPos(*self, endMovePos, moveSeconds);
    in->from(TweenValue{{startMovePos.x, startMovePos.y}});
    loop->append(in);
    if (head) {
        auto squash = Tweens::scaleY(*head, squashScaleY, squashSeconds);
        squash->from(TweenValue{{1.0f}})->setLoops(2, LoopType::Yoyo);
        loop->append(squash);
    }
    auto out = Tweens::anchorPos(*self, startMovePos, moveSeconds);
    out->from(TweenValue{{endMovePos.x, endMovePos.y}});
    loop->append(out);
    loop->setLoops(-1)->setTarget(self);
    // With reduced motion the arrow points from where it starts, still.
    loop->setMotion(Motion::Flourish);
}
