#pragma once
#include "platform/skeleton/SkeletonComponent.h"

namespace engine {

// A skeleton in the world, drawn with the sprites by sortingOrder. A negative x scale of the node mirrors it.
class SkeletonRenderer : public SkeletonComponent {
public:
    // World skeletons are drawn at 100 skeleton units per world unit.
    static constexpr float defaultScale = 0.01f;

    SkeletonRenderer() { scale = defaultScale; }

    int sortingOrder = 0;
    int drawOrder() const override { return sortingOrder; }
};

} // namespace engine
