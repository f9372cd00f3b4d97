#pragma once

namespace engine {
class Engine;
class Node;
} // namespace engine

// The template of start-up: the splash panel (the title, the start-up download bar, the compliance
// notice and its button).
class SplashScene {
public:
    static constexpr const char* splashPath = "UIPanel/SplashPanel";

    static void registerWith(engine::Engine& engine);
    // Starts decoding the splash's pictures off the main thread: call as early as start-up allows, so the
    // first frame does not wait for them.
    static void preloadPictures();
    static engine::Node* buildSplash(engine::Node* parent);
};
