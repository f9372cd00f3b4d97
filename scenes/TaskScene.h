#pragma once

namespace engine {
class Camera;
class Engine;
class Node;
} // namespace engine

// The templates of the task panel (the panel, its rows, the new-task card, the star trail) and the
// home's notification layer.
class TaskScene {
public:
    static constexpr const char* panelPath = "UIPanel/TaskPanel";
    static constexpr const char* cellPath = "UIPanel/TaskCell";
    static constexpr const char* cardPath = "UI/NewTasks";
    static constexpr const char* stampSkeleton = "Skeleton/task_stamp";
    static constexpr int notificationSortingOrder = 50; // above the panels' canvas

    static void registerWith(engine::Engine& engine);
    static engine::Node* buildPanel(engine::Node* parent);
    static engine::Node* buildCell(engine::Node* parent);
    static engine::Node* buildCard(engine::Node* parent);
    static engine::Node* buildTrail(engine::Node* parent);
    // The home's Notification on its own canvas, in the space of camera (an overlay when null).
    static engine::Node* buildNotification(engine::Node* parent, engine::Camera* camera);
};
