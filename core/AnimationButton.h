#pragma once
#include "platform/core/Clock.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace engine {
class Node;
}

// A button whose pressed graphic shrinks a little while held.
class AnimationButton : public engine::Button {
public:
    engine::Handle<engine::Node> target; // scaled on the last animated press
    // Times of presses; the zero time point means unset.
    engine::Clock::TimePoint m_FirstTime{};
    engine::Clock::TimePoint m_SecondTime{};

    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void onPointerExit(const engine::PointerEvent& e) override;
    void ResetTime();
};
