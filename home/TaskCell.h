#pragma once
#include "characters/TaskData.h"

#include "platform/core/Component.h"
#include "platform/core/Connection.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
class Node;
class Text;
} // namespace engine
class TaskCellAnimController;

// One row of the task panel: a task on offer with its start button (state 1), or a task completed
// since the panel last showed it, stamped "done" (state 0).
class TaskCell : public engine::Component {
public:
    // The language key of a task's name ("Day 1 · The sofa").
    static std::string nameKey(const std::string& taskID) { return "task_name_" + taskID; }
    static constexpr float stampDelaySeconds = 0.5f;
    static constexpr float slideAwaySeconds = 0.5f, slideFromX = 587, slideToX = -900;
    static constexpr float moveUpSeconds = 0.3f, moveUpDistance = 328; // canvas units
    static constexpr float flightSeconds = 1, flightScale = 0.7f;
    static constexpr int flightPoints = 1000;
    static constexpr float buttonShrinkSeconds = 0.25f;

    TaskData task;
    engine::Handle<engine::Image> taskIcon;
    engine::Handle<engine::Node> taskStartButton;
    engine::Handle<engine::Text> taskName, taskDescribe, StarsText;
    engine::Handle<engine::Node> rt;      // the row's rectangle
    engine::Handle<engine::Node> endStar; // where the star lands; its first child bursts
    engine::Handle<TaskCellAnimController> completeGO;

    // state 1: the task on offer with that taskID; state 0: the completed task as given.
    void Init(const TaskData& task, int state);
    // Slides the row out to the left, then destroys it.
    void DesThisTask();
    void DoMoveY();
    // The star flies from the counter into the row, then the task is handed to the furniture change.
    void FlyingStar();
    void ClickTaskStartButton();

protected:
    void onDestroy() override;

private:
    void setButtonTouchable(bool on);
    void handOver();

    engine::Connection startClick_; // a row shown again connects once
};
