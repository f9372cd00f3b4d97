#pragma once
#include "platform/core/Component.h"

// Base of the stacked panels: the panel stack calls these four as panels open, get covered,
// come back on top and close.
class BasePanel : public engine::Component {
public:
    virtual void OnEnter() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnExit() {}
    // Close buttons of panels are bound to it: pops the top panel.
    void OnCloseButtonClick();
};
