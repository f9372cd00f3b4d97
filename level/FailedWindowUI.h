#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class Node;
} // namespace engine
class GameController;

// The quit dialog: give the level up (home, the level unchanged) or go on playing.
class FailedWindowUI : public engine::Component {
public:
    static constexpr float showSeconds = 0.35f;
    static constexpr float hideSeconds = 0.2f;
    static constexpr float homeDelaySeconds = 1.5f; // after the curtain starts closing

    engine::Handle<engine::Node> moveParent;
    engine::Handle<engine::Button> exitButton, continueButton, closeButton;
    engine::Handle<GameController> controller;

    void Init(GameController* session);
    // Give up: reported, the exit interstitial when allowed, the curtain, then home.
    void OnExit();
    // Continue or close: the dialog shrinks away and the level goes on.
    void OnContinue();

private:
    bool leaving_ = false;
};
