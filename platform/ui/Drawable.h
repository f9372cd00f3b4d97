#pragma once
#include "platform/core/Math.h"

#include <optional>

namespace engine {

class DrawList;

// What a component implements to draw itself (skeletons, custom effects). In the world it is sorted
// with the sprites by drawOrder(); under a canvas it draws at its place in the hierarchy.
class Drawable {
public:
    virtual ~Drawable() = default;
    // World sorting order (ignored under a canvas).
    virtual int drawOrder() const { return 0; }
    // nodeToScreen maps the node's local space to screen pixels (bottom-left origin); alpha is the
    // canvas-group alpha to multiply in; clip the active clip rect, if any; time the game time.
    virtual void draw(DrawList& list, const Affine2& nodeToScreen, float alpha,
                      const std::optional<Rect>& clip, double timeSeconds) = 0;
};

} // namespace engine
