#pragma once
#include "platform/core/Event.h"

// The game's three global notifications. Raising one with no listener does nothing.
class EventMgr {
public:
    // The compliance configuration has set the anti-addiction switch.
    static inline engine::Event<> GetAntiAddictionSwitchAction;
    // Time for the dynamic hint prompt of a level.
    static inline engine::Event<> ShowDynamicAd;
    // More find charges (the count) for the find button.
    static inline engine::Event<int> receivedFindBtn;
};
