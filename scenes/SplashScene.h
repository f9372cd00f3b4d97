#pragma once

namespace engine {
class Engine;
class Node;
} // namespace engine

// The templates of start-up: the splash panel (the title, the start-up download bar, the compliance
// notice and its button) and the anti-addiction warning panel.
class SplashScene {
public:
    static constexpr const char* splashPath = "UIPanel/SplashPanel";
    static constexpr const char* warningPath = "UI/WarningPanel";
    static constexpr int warningSortingOrder = 950; // over the screens, under the curtain

    static void registerWith(engine::Engine& engine);
    static engine::Node* buildSplash(engine::Node* parent);
    static engine::Node* buildWarning(engine::Node* parent);
};
