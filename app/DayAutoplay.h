#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}

class DialogueWindow;
class LevelAutoplay;

// Plays the first day as a player would, from a fresh start: skips the opening story, reads every
// sentence of the first-entry tutorial and of the stories, plays levels until the stars pay for a task,
// starts it (taking the second look where a choice is offered), and goes on from the menu until every
// task of day 1 is done and day 2's tasks are on offer. It waits for the screen it needs, never for a
// fixed time. Finished with exitCode 0 and one summary line, or 1 with the reason.
class DayAutoplay : public engine::Component {
public:
    // Game seconds the whole day may take before the run gives up.
    static constexpr double kLimitSeconds = 1500;
    // Game seconds one screen may take to come.
    static constexpr double kStepLimitSeconds = 120;

    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }

protected:
    void start() override;

private:
    engine::Routine play();
    // Waits until condition holds; gives the day up (finished, exit 1) after kStepLimitSeconds.
    engine::Routine waitFor(std::function<bool()> condition, const char* what);
    engine::Routine tap(const engine::Node& node);
    engine::Routine readStory();
    engine::Routine playLevel();
    engine::Routine doTask();
    void finish(int code, const std::string& line);

    engine::Handle<DialogueWindow> reading_;
    engine::Handle<LevelAutoplay> level_;
    engine::Handle<engine::Node> button_;
    bool finished_ = false;
    int exitCode_ = 0;
    int levelsWon_ = 0, tasksDone_ = 0, sentencesRead_ = 0;
};
