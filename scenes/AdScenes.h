#pragma once
#include <memory>

namespace engine {
class DesktopAds;
class Engine;
class Node;
} // namespace engine

// The ad screens: the no-ad-ready notice template and, on the desktop, the overlay of the simulated
// ads drawn above everything.
class AdScenes {
public:
    static constexpr const char* overlayName = "AdOverlay";
    static constexpr int overlaySortingOrder = 10000;
    static constexpr int noticeSortingOrder = 900;

    // Registers the notice template under the holder's path ("UI/AdNotReady").
    static void registerWith(engine::Engine& engine);
    // Builds the notice: a canvas with a dimmed backdrop and a window (its moveParent) with the text and
    // an OK button. Inactive until AdNotReadyPanel.Init shows it.
    static engine::Node* buildAdNotReady(engine::Node* parent);
    // The overlay of the desktop ads in the persistent scene: while an ad is shown it covers the screen,
    // counts the ad down in game time and offers a close button.
    static engine::Node* createOverlay(std::shared_ptr<engine::DesktopAds> ads);
};
