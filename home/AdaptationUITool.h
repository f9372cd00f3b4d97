#pragma once
#include "platform/core/Component.h"

// Scales a UI node by the screen adaptation factor when it starts.
class AdaptationUITool : public engine::Component {
protected:
    void start() override;
};
