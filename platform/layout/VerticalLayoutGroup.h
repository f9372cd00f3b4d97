#pragma once
#include "platform/layout/LayoutGroup.h"

namespace engine {

// A LayoutGroup along the vertical axis.
class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(Axis::Vertical) {}
};

} // namespace engine
