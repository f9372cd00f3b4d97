#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <optional>
#include <vector>

namespace engine {

// Base of the 2-D colliders: closed outlines in the node's local space (shifted by offset), placed in
// the world by the node's world matrix. Colliders are found by Physics queries while enabled on an
// active node, by their node's layer.
class Collider : public Component {
public:
    using Path = std::vector<Vec2>;

    // Local units added to every outline point.
    Vec2 offset;
    // Overrides the sorting order used to pick the top-most hit. Unset: the node's SpriteRenderer
    // sortingOrder, else the drawOrder of a Drawable on the node (a skeleton), else 0.
    std::optional<int> hitOrder;

    // The outlines in local space, offset applied; several paths for several islands or holes.
    virtual std::vector<Path> localPaths() const = 0;
    std::vector<Path> worldPaths() const;
    // Axis-aligned world bounds of the outlines; empty without outlines.
    Rect worldBounds() const;
    // Even-odd test of the world point against the outlines (holes are outside).
    bool overlapPoint(Vec2 world) const;
    int effectiveHitOrder() const;

    // Every enabled collider on an active node, in the order they were enabled.
    static const std::vector<Collider*>& all();

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
