#pragma once
#include "core/YaSingleMono.h"

#include "platform/core/Math.h"

#include <string>

namespace engine {
class Node;
}

// Floating tip texts: a copy of the tip template fades its label in and out, then goes away.
class TipTool : public YaSingleMono<TipTool> {
public:
    // Template path of the tip: a node whose first child carries a text label.
    std::string tipTemplate;

    // endColor is 8-bit RGBA. With _parent null the tip goes under this tool's node.
    void ShowTips(const std::string& content, engine::Color endColor, float time, engine::Node* _parent);

protected:
    void update() override;
};
