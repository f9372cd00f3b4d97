#pragma once
#include "platform/ui/HoleOverlay.h"

// The picture type of the spotlight's darkening: it draws everywhere except inside its hole, the way
// a stencil test "not equal" leaves out what a masking shape has marked. As a touch target it takes
// the touches outside the hole and lets those inside reach what lies below.
class SearchLight : public engine::HoleOverlay {
public:
    bool hitTest(engine::Vec2 screenPoint) const override;
};
