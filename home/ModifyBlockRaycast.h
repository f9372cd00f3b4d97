#pragma once
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace engine {
class Node;
}

// A full-screen overlay that catches every touch except inside a highlighted rectangle.
class ModifyBlockRaycast : public engine::Image {
public:
    engine::Handle<engine::Node> highLightArea;
    bool hitTest(engine::Vec2 screenPoint) const override;
};
