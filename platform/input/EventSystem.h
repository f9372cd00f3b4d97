#pragma once
#include "platform/core/Component.h"

namespace engine {

// The switch of pointer delivery: UI hit testing and the pointer handlers of UI graphics and world
// colliders work only while at least one EventSystem is enabled on an active node. Gestures and the
// raw pointer state do not depend on it.
class EventSystem : public Component {
public:
    static bool anyActive();

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
