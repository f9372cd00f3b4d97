#pragma once

namespace engine {
class Engine;
class Node;
} // namespace engine

// The template of the opening picture story: two full-screen pictures over a backdrop and a skip button.
class ActionScene {
public:
    static constexpr const char* actionPath = "UIPanel/ActionPanel";
    static constexpr int storyPictures = 4; // per language, "UI/Story/story<n>_CN" and "_EN" from 1

    static void registerWith(engine::Engine& engine);
    // Starts decoding the story's pictures off the main thread, so the frame that opens the story does
    // not decode them (16 pictures of 1080 x 1440, some 240 ms).
    static void preloadPictures();
    static engine::Node* buildAction(engine::Node* parent);
};
