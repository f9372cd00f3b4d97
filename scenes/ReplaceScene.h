#pragma once

namespace engine {
class Engine;
class Node;
} // namespace engine

// The furniture replacement's content: the replacement panel with its choice list, row and look cell,
// and the puff of smoke that hides a piece while it changes.
class ReplaceScene {
public:
    static constexpr const char* panelPath = "UIPanel/ReplaceItemPanel";
    static constexpr const char* scrollViewPath = "UIPanel/ReplaceScrollView";
    static constexpr const char* linePath = "UIPanel/ReplaceLine";
    static constexpr const char* cellPath = "UIPanel/ReplaceCell";
    static constexpr const char* smokePath = "Effects/ReplaceSmoke";

    static void registerWith(engine::Engine& engine);
    static engine::Node* buildPanel(engine::Node* parent);
    static engine::Node* buildScrollView(engine::Node* parent);
    static engine::Node* buildLine(engine::Node* parent);
    static engine::Node* buildCell(engine::Node* parent);
    static engine::Node* buildSmoke(engine::Node* parent);
};
