#pragma once

namespace engine {
class Engine;
class Node;
} // namespace engine

// The templates of the home's menu panels: the main menu (star counter, level, task and play
// buttons, the settings popup, the legal links page) and the more-stars panel.
class MainMenuScene {
public:
    static constexpr const char* mainMenuPath = "UIPanel/MainMenuPanel";
    static constexpr const char* moreStarsPath = "UIPanel/GetMoreStarsPanel";

    static void registerWith(engine::Engine& engine);
    static engine::Node* buildMainMenu(engine::Node* parent);
    static engine::Node* buildGetMoreStars(engine::Node* parent);
};
