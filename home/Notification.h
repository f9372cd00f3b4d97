#pragma once
#include "characters/TaskEventArgs.h"
#include "core/YaSingleMono.h"

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// Shows each task the task manager announces as a card flying in, one every cardSeconds. Its canvas
// draws above the panels and also carries the task stars in flight.
class Notification : public YaSingleMono<Notification> {
public:
    static constexpr float cardSeconds = 1.5f;

    engine::Handle<engine::Node> canvans;
    std::string cardTemplate = "UI/NewTasks";

protected:
    void start() override;
    void onDestroy() override;

private:
    void showNewTasks(std::vector<std::shared_ptr<TaskEventArgs>> tasks);
    engine::Routine showCards(std::vector<std::shared_ptr<TaskEventArgs>> tasks);
};
