#pragma once
#include "platform/ui/Graphic.h"

#include <cstdint>
#include <memory>

namespace engine {

class Sprite;

// Covers its node's rect with a colour (or picture) except a hole, which stays clear.
// The hole is given in the canvas's world space (centre and size), so it can follow a map item. Inside
// the hole rect a shaped hole draws the colour only, never the cover picture.
class HoleOverlay : public Graphic {
public:
    // Outline of the hole inside its rect when there is no holeSprite.
    enum class Shape : std::uint8_t { Rect, Ellipse };

    std::shared_ptr<Sprite> sprite;
    bool hasHole = false;
    Vec2 holeCenter;
    Vec2 holeSize;
    Shape holeShape = Shape::Rect;
    // When set, the hole is where this picture is opaque, stretched over the hole rect; its partly
    // transparent pixels cover partly.
    std::shared_ptr<Sprite> holeSprite;

    // Keeps the shape.
    void setHole(Vec2 worldCenter, Vec2 worldSize) {
        hasHole = true;
        holeCenter = worldCenter;
        holeSize = worldSize;
    }
    // The ellipse inscribed in the rect; a circle of radius r is a square of side 2r.
    void setEllipseHole(Vec2 worldCenter, Vec2 worldSize) {
        setHole(worldCenter, worldSize);
        holeShape = Shape::Ellipse;
    }
    void clearHole() { hasHole = false; }
};

} // namespace engine
