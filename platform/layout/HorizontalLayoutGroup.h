#pragma once
#include "platform/layout/LayoutGroup.h"

namespace engine {

// A LayoutGroup along the horizontal axis.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(Axis::Horizontal) {}
};

} // namespace engine
