#pragma once

namespace engine {
class Engine;
class Node;
} // namespace engine

// The guide overlay's template: the manager's node with a hidden overlay canvas holding the dimming
// highlight, the arrow, the text panel and the long-press hand.
class TutorialScene {
public:
    static constexpr const char* tutorMgrPath = "UI/TutorMgr";
    static constexpr int overlaySortingOrder = 500; // above the screens, under the curtain and notices

    static void registerWith(engine::Engine& engine);
    static engine::Node* buildTutorMgr(engine::Node* parent);
};
