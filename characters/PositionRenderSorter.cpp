/*
 * Looks up the node's renderers once on waking, then writes one shared order to whichever of them
 * exist in each late update.
 */
#include "characters/PositionRenderSorter.h"

#include "platform/core/Node.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/SpriteRenderer.h"

#include <cmath>

using namespace engine;

void PositionRenderSorter::awake() {
    myRender = node().getComponent<SpriteRenderer>();
    mySkeletonRender = node().getComponent<SkeletonRenderer>();
}

void PositionRenderSorter::SetSpriteRenderer(SpriteRenderer* _renderer) {
    renderer = _renderer;
}

int PositionRenderSorter::currentOrder() const {
    // With base 3000, y 2.3 rounds up to 3 and gives 2997, while y -2.3 rounds up to -2 and gives
    // 3002.
    return sortingOrderBase - int(std::ceil(node().position().y));
}

void PositionRenderSorter::lateUpdate() {
    const int order = currentOrder();
    if (SpriteRenderer* own = myRender.get()) own->sortingOrder = order;
    if (SkeletonRenderer* skeleton = mySkeletonRender.get()) skeleton->sortingOrder = order;
    if (SpriteRenderer* extra = renderer.get()) extra->sortingOrder = order;
}
