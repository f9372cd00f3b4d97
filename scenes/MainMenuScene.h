#pragma once

namespace engine {
class Engine;
class Node;
} // namespace engine

// The templates of the home's menu panels: the main menu (star counter, level, task and play
// buttons, the settings popup, the legal links page), the more-stars panel and the replay panel.
class MainMenuScene {
public:
    static constexpr const char* mainMenuPath = "UIPanel/MainMenuPanel";
    static constexpr const char* moreStarsPath = "UIPanel/GetMoreStarsPanel";
    static constexpr const char* replayPath = "UIPanel/ReplayPanel";
    // The star counter, top left: its centre below the canvas top and its height, in canvas units. It
    // stays on screen while the task panel is open.
    static constexpr float starCounterY = 260, starCounterHeight = 130;

    static void registerWith(engine::Engine& engine);
    // Starts decoding the main menu's pictures (its legal links page's too) off the main thread, so the
    // frame that opens the menu does not decode them.
    static void preloadPictures();
    static engine::Node* buildMainMenu(engine::Node* parent);
    static engine::Node* buildGetMoreStars(engine::Node* parent);
    // The won levels as pages of cards with their thumbnails.
    static engine::Node* buildReplay(engine::Node* parent);
};
