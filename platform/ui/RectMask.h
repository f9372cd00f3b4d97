#pragma once
#include "platform/core/Component.h"

namespace engine {

// Clips the drawing of its node's children to the node's rect (as an axis-aligned screen rect).
class RectMask : public Component {};

} // namespace engine
