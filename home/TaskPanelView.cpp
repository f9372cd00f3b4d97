/*
 * Builds the rows of the task list and plays their entrance as one routine spread over several
 * frames. Completed tasks get their rows first and the tasks on offer follow a frame later, so the
 * completed ones stand on top. Rows marked in the settings then leave one by one while the rest
 * move up. The layout group is switched off during the movement, since it would otherwise put the
 * rows back in place.
 */
#include "home/TaskPanelView.h"

#include "core/SettingKeys.h"
#include "home/TaskCell.h"
#include "home/TaskManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/layout/VerticalLayoutGroup.h"
#include "platform/settings/Settings.h"

#include <algorithm>

using namespace engine;

void TaskPanelView::start() {
    startRoutine(showList());
}

void TaskPanelView::AddItem(const TaskData& task, int state) {
    if (taskPanelView_dic.count(task.taskID) != 0) {
        Log::warning("TaskPanelView",
                     "the task " + task.taskID + " already has a row; the second is not made");
        return;
    }
    Node* parent = content ? content.get() : &node();
    Node* row = Engine::current().instantiate(cellTemplate, parent);
    ::TaskCell* cell = row ? row->getComponent<::TaskCell>() : nullptr;
    if (!cell) {
        Log::warning("TaskPanelView",
                     "the row template " + cellTemplate + " makes no task row; check its path");
        if (row) row->destroy();
        return;
    }
    taskPanelView_dic.emplace(task.taskID, Handle<::TaskCell>(cell));
    cell->Init(task, state);
    // The size is taken after the insertion, so the first row made stays out of newcells and the
    // second is the first to enter.
    if (taskPanelView_dic.size() >= 2) newcells.emplace_back(cell);
}

Node* TaskPanelView::TaskCell() const {
    for (const auto& [id, cell] : taskPanelView_dic)
        if (cell) return &cell->node();
    return nullptr;
}

Routine TaskPanelView::showList() {
    TaskManager* tasks = TaskManager::Instance();
    if (!tasks) {
        Log::warning("TaskPanelView", "no task manager in the scene; the task list stays empty");
        co_return;
    }
    // Rescans the day without announcing anything, so acceptedTask_Dic is up to date before its
    // rows are made.
    tasks->GetCurDayTaskDic(tasks->curDay, false);
    for (const TaskData& done : tasks->completeTask_List)
        AddItem(done, 0);
    co_await nextFrame();

    std::vector<Handle<::TaskCell>> played;
    Settings& settings = Settings::current();
    for (const auto& [id, cell] : taskPanelView_dic) {
        const auto key = SettingKeys::taskBtnState(id);
        // The stored key marks a completion still to be played; deleting it makes the row leave
        // only once.
        if (!settings.hasKey(key)) continue;
        played.push_back(cell);
        settings.deleteKey(key);
    }
    tasks->completeTask_List.clear();
    for (const auto& [id, offered] : tasks->acceptedTask_Dic)
        AddItem(offered, 1);

    VerticalLayoutGroup* layout = verticalGroup.get();
    // Places the rows at once, because the positions read further down must already be the final
    // ones.
    if (layout) layout->layoutNow();
    if (!played.empty()) {
        // The layout places its rows every frame; off, so the rows can slide.
        if (layout) layout->setEnabled(false);
        co_await seconds(completedShowSeconds);
        // The first row leaves after 0.65 + 0.5 = 1.15 s and the next one 0.5 s later. Each handle
        // is tested again after the wait, as the row may have gone meanwhile.
        for (size_t i = 0; i < played.size(); ++i) {
            if (!played[i]) continue;
            // Dropped from the map before it leaves, so TaskCell() no longer returns a departing
            // row.
            taskPanelView_dic.erase(played[i]->task.taskID);
            co_await seconds(betweenRowsSeconds);
            if (played[i]) played[i]->DesThisTask();
        }
    } else {
        // Nothing leaves above them: the rows start one step low and rise into their places.
        for (auto& cell : newcells)
            if (cell) {
                Vec2 at = cell->node().anchoredPosition();
                cell->node().setAnchoredPosition({at.x, at.y - ::TaskCell::moveUpDistance});
            }
    }
    if (newcells.empty()) {
        if (layout) layout->setEnabled(true);
        co_return;
    }
    if (layout) layout->setEnabled(false);
    for (auto& cell : newcells)
        if (cell) cell->DoMoveY();
    co_await seconds(moveUpWaitSeconds);
    // Back on only once the slid rows are gone, or it would put the others below them again.
    co_await until([&played] {
        return std::none_of(played.begin(), played.end(),
                            [](const Handle<::TaskCell>& cell) { return bool(cell); });
    });
    // Looked up again, since the layout may have been destroyed during the waits.
    if (VerticalLayoutGroup* again = verticalGroup.get()) again->setEnabled(true);
}
