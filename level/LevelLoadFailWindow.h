#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class Node;
} // namespace engine

// The window of a level whose package is missing: its only way leads home.
class LevelLoadFailWindow : public engine::Component {
public:
    static constexpr float showSeconds = 0.35f;
    static constexpr float homeDelaySeconds = 1.5f; // after the curtain starts closing

    engine::Handle<engine::Node> moveParent;
    engine::Handle<engine::Button> exitButton;

    void Init();
    void OnExit();

private:
    bool leaving_ = false;
};
