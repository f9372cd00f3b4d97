/*
 * Slides the notice from 2560 to 0 when it wakes, and on closing slides it to -2560 and then
 * destroys its node.
 */
#include "compliance/WarningPanel.h"

#include "core/SAUtil.h"
#include "platform/core/Node.h"

using namespace engine;

void WarningPanel::awake() {
    SAUtil::MoveY(movePanel.get(), offscreenY, 0, showSeconds, nullptr);
}

void WarningPanel::HidePanel() {
    // The slide outlives this call, so the callback holds a handle and does nothing if the panel
    // has gone by then.
    Handle<WarningPanel> self(this);
    SAUtil::HideWindowMoveY(movePanel.get(), -offscreenY, hideSeconds, [self] {
        if (!self) return;
        self->node().setActive(false);
        self->node().destroy();
    });
}
