#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class SkeletonRenderer;
class SpriteRenderer;
} // namespace engine

// Keeps its node's draw order by height: every frame after the updates the order becomes
// sortingOrderBase - ceil(world y), so what stands lower on the screen is drawn in front.
class PositionRenderSorter : public engine::Component {
public:
    int sortingOrderBase = 5000;
    float offset = 0;
    bool runOnlyOnce = false;
    // The node's own renderer, taken when the sorter wakes: a sprite or, for characters, a skeleton.
    engine::Handle<engine::SpriteRenderer> myRender;
    engine::Handle<engine::SkeletonRenderer> mySkeletonRender;
    // An extra sprite that follows the same order; may be absent.
    engine::Handle<engine::SpriteRenderer> renderer;

    void SetSpriteRenderer(engine::SpriteRenderer* _renderer);
    int currentOrder() const;

protected:
    void awake() override;
    void lateUpdate() override;
};
