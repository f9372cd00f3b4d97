#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Node;
}

// The anti-addiction notice: slides in when made and away on close. It is made in the persistent
// scene, so it stays across scene changes.
class WarningPanel : public engine::Component {
public:
    static constexpr float offscreenY = 2560.0f;
    static constexpr float showSeconds = 0.5f, hideSeconds = 0.3f;

    engine::Handle<engine::Node> movePanel;

    // Bound to its close button.
    void HidePanel();

protected:
    void awake() override;
};
