#pragma once

namespace engine {
class Engine;
class Node;
} // namespace engine

// The tip tool's templates: the tool on an overlay canvas of its own, and the tip it copies (a node whose
// first child carries the label).
class TipScene {
public:
    static constexpr const char* tipToolPath = "UI/TipTool";
    static constexpr const char* tipPath = "UI/Tip";
    static constexpr int overlaySortingOrder = 960; // over the real-name panel, under the curtain

    static void registerWith(engine::Engine& engine);
    static engine::Node* buildTipTool(engine::Node* parent);
    static engine::Node* buildTip(engine::Node* parent);
};
