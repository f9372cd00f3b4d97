#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class CanvasGroup;
}

// Base of the stacked panels: the panel stack calls these four as panels open, get covered,
// come back on top and close. A covered panel stops taking touches through its canvas group.
class BasePanel : public engine::Component {
public:
    engine::Handle<engine::CanvasGroup> canvasGroup; // input blocking of the panel; may be absent

    virtual void OnEnter() {}
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnExit() {}
    // Close buttons of panels are bound to it: pops the top panel.
    void OnCloseButtonClick();
};
