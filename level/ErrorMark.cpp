#include "level/ErrorMark.h"

#include "core/SAUtil.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

using namespace engine;

void ErrorMark::show() {
    Node* mark = &node();
    Handle<ErrorMark> self(this);
    SAUtil::DoScale(mark, {popScale, popScale, popScale}, popSeconds, [self] {
        if (!self) return;
        self->invoke(holdSeconds, [self] {
            if (!self) return;
            SAUtil::DoScale(&self->node(), {0, 0, 0}, shrinkSeconds, [self] {
                if (self) self->node().destroy();
            }, EaseType::Linear);
        });
    }, EaseType::Linear);
}
