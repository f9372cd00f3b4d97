#pragma once
#include "core/BasePanel.h"

#include "platform/core/Object.h"

namespace engine {
class Node;
} // namespace engine

// The stacked panel of the task list; its list content is TaskPanelView. Made on each opening and
// destroyed on exit, when the main menu comes back.
class TaskPanel : public BasePanel {
public:
    static constexpr float popSeconds = 0.35f;

    engine::Handle<engine::Node> closeTaskView;
    // The scale the window rests at: below 1 where it is fitted under the star counter.
    float windowScale = 1.0f;

    void OnEnter() override;
    void OnExit() override;
    void ClickCloseTaskView();

protected:
    void awake() override;

private:
    void checkTaskTutorial();
};
