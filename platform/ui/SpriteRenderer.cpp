/*
 * Finds the upright world-space box around a sprite by carrying its corners through the node's
 * matrix.
 */
#include "platform/ui/SpriteRenderer.h"

#include "platform/core/Node.h"
#include "platform/ui/Sprite.h"

#include <algorithm>

namespace engine {

Rect SpriteRenderer::worldBounds() const {
    if (!sprite) return {};
    Vec2 size = sprite->boundsSize();
    Vec2 pivot = sprite->pivot();
    Affine2 m = node().worldMatrix();
    // The pivot is the local origin: 200 x 100 pixels at 100 per unit, pivot centred, span -1..1
    // by -0.5..0.5.
    Vec2 corners[4] = {{-pivot.x * size.x, -pivot.y * size.y},
                       {(1 - pivot.x) * size.x, -pivot.y * size.y},
                       {-pivot.x * size.x, (1 - pivot.y) * size.y},
                       {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}};
    // Inverted start values let the first corner replace them; under rotation any corner may be
    // the extreme.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vec2 c : corners) {
        Vec2 w = m.apply(c);
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
