#pragma once
#include "platform/ui/Graphic.h"

#include <memory>

namespace engine {

class Sprite;

// Covers its node's rect with a colour (or picture) except a rectangular hole, which stays clear.
// The hole is given in the canvas's world space (centre and size), so it can follow a map item.
class HoleOverlay : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    bool hasHole = false;
    Vec2 holeCenter;
    Vec2 holeSize;
    void setHole(Vec2 worldCenter, Vec2 worldSize) {
        hasHole = true;
        holeCenter = worldCenter;
        holeSize = worldSize;
    }
    void clearHole() { hasHole = false; }
};

} // namespace engine
