#pragma once
#include "characters/TaskData.h"
#include "core/YaSingleMono.h"

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <nlohmann/ordered_map.hpp>

#include <string>
#include <vector>

namespace engine {
class Node;
class VerticalLayoutGroup;
} // namespace engine
class TaskCell;

// The task panel's list: the rows completed since the last opening (played and slid away), then the
// rows of the tasks on offer, which move up into place. Rebuilt on every opening.
class TaskPanelView : public YaSingleMono<TaskPanelView> {
public:
    static constexpr float completedShowSeconds = 0.65f; // from set-up to the first completed row leaving
    static constexpr float betweenRowsSeconds = 0.5f;
    static constexpr float moveUpWaitSeconds = 0.5f;

    nlohmann::ordered_map<std::string, engine::Handle<::TaskCell>> taskPanelView_dic; // by taskID
    engine::Handle<engine::Node> content;                                             // parent of the rows
    std::string cellTemplate = "UIPanel/TaskCell";                                    // the row template
    engine::Handle<engine::VerticalLayoutGroup> verticalGroup;
    std::vector<engine::Handle<::TaskCell>> newcells; // every row but the first one made

    // A row for task under content; state 1 on offer, 0 completed. A taskID already shown is refused.
    void AddItem(const TaskData& task, int state);
    // The node of the first row, or null.
    engine::Node* TaskCell() const;

protected:
    void start() override;

private:
    engine::Routine showList();
};
