/*
 * Listens for the task manager's announcements from start until onDestroy and plays each announced
 * list in a routine of its own. showCards makes the cards one after another and empties the
 * manager's accepted list after the last.
 */
#include "home/Notification.h"

#include "home/NewTasks.h"
#include "home/TaskManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

using namespace engine;

void Notification::start() {
    if (TaskManager* tasks = TaskManager::Instance())
        tasks->CreatNewTaskTips.add(this, &Notification::showNewTasks);
    else
        Log::warning("Notification", "no task manager in the scene; new tasks are not announced");
}

void Notification::onDestroy() {
    if (TaskManager* tasks = TaskManager::Instance()) tasks->CreatNewTaskTips.removeAll(this);
    YaSingleMono::onDestroy();
}

void Notification::showNewTasks(std::vector<std::shared_ptr<TaskEventArgs>> tasks) {
    startRoutine(showCards(std::move(tasks)));
}

Routine Notification::showCards(std::vector<std::shared_ptr<TaskEventArgs>> tasks) {
    Node* parent = canvans ? canvans.get() : &node();
    for (const auto& task : tasks) {
        // A null task is skipped without a wait.
        if (!task) continue;
        Node* card = Engine::current().instantiate(cardTemplate, parent);
        if (NewTasks* newTask = card ? card->getComponent<NewTasks>() : nullptr) {
            card->setLocalScale({1, 1, 1});
            newTask->Init(*task);
        } else {
            Log::warning("Notification", "the card template " + cardTemplate + " makes no new-task card");
            if (card) card->destroy();
        }
        // A card lives 0.3 + 0.2 + 1 + 0.3 = 1.8 s and starts to leave at 1.5 s, so the next one
        // swings in as it swings out.
        co_await seconds(cardSeconds);
    }
    if (TaskManager* manager = TaskManager::Instance()) manager->acceptedTask_List.clear();
}
