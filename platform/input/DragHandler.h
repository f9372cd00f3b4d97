#pragma once
#include "platform/core/Math.h"

namespace engine {

// Mixin for a component that a finger drags (a scroll view): Input finds the first one on the UI node a
// press hits or above it. Once the pointer has moved past the drag threshold, the drag begins, the
// press's pointer handler gets its exit and no click follows; every later move reports its movement
// in screen pixels (origin bottom left); the release or a cancel ends the drag.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag() {}
    virtual void onDrag(Vec2 deltaPixels) { (void)deltaPixels; }
    virtual void onEndDrag() {}
};

} // namespace engine
