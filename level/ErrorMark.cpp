/*
 * Plays the whole life of a wrong-tap mark as a chain of callbacks: pop, shake during a hold,
 * shrink, destroy. Each callback checks its handle first, since the node may be gone by then.
 */
#include "level/ErrorMark.h"

#include "core/SAUtil.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/tween/Tweens.h"

using namespace engine;

void ErrorMark::show() {
    Node* mark = &node();
    Handle<ErrorMark> self(this);
    SAUtil::DoScale(
        mark, {popScale, popScale, popScale}, popSeconds,
        [self] {
            if (!self) return;
            // A "no" shake, back upright well inside the hold.
            auto shake = Tweens::sequence();
            // Even swings turn to +16 degrees and odd ones to -16. Four swings of 0.06 s and the
            // 0.03 s return take 0.27 s of the 0.5 s hold.
            for (int i = 0; i < shakeSwings; ++i) {
                const float angle = (i % 2 == 0 ? 1.0f : -1.0f) * shakeDegrees;
                shake->append(Tweens::rotateLocal(self->node(), {0, 0, angle}, shakeSwingSeconds)
                                  ->setEase(EaseType::InOutSine));
            }
            shake->append(Tweens::rotateLocal(self->node(), {0, 0, 0}, shakeSwingSeconds / 2));
            shake->setMotion(Motion::Flourish);
            self->invoke(holdSeconds, [self] {
                if (!self) return;
                SAUtil::DoScale(
                    &self->node(), {0, 0, 0}, shrinkSeconds,
                    [self] {
                        if (self) self->node().destroy();
                    },
                    EaseType::Linear);
            });
        },
        EaseType::Linear);
}
