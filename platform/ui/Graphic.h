#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

// Base of everything a canvas draws: a colour and whether pointer rays stop on it.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    // Refines pointer hits inside the rect: false lets a ray at this screen point pass through.
    virtual bool hitTest(Vec2 /*screenPoint*/) const { return true; }

protected:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

} // namespace engine
