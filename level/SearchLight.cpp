/*
 * Decides which touches the darkening takes, comparing twice the point's offset from the hole's
 * centre with the hole's full width and height.
 */
#include "level/SearchLight.h"

#include "platform/ui/Canvas.h"

using namespace engine;

bool SearchLight::hitTest(Vec2 screenPoint) const {
    if (!hasHole) return true;
    const Canvas* canvas = Canvas::of(node());
    const Vec2 p = canvas ? canvas->screenToWorld(screenPoint) : screenPoint;
    const Vec2 d = p - holeCenter;
    // On the edge counts as inside.
    return !(d.x * 2 <= holeSize.x && -d.x * 2 <= holeSize.x && d.y * 2 <= holeSize.y && -d.y * 2 <= holeSize.y);
}
