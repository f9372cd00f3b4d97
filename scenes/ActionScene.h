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
    static engine::Node* buildAction(engine::Node* parent);
};
