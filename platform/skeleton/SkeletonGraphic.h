#pragma once
#include "platform/skeleton/SkeletonComponent.h"

namespace engine {

// A skeleton under a canvas, drawn at its place in the hierarchy; one canvas unit per skeleton unit unless
// scale says otherwise. The root sits at the node's pivot.
class SkeletonGraphic : public SkeletonComponent {};

} // namespace engine
