/*
 * Plays the first day through coroutines that are resumed from frame to frame. The main loop in
 * play() looks at the screen on each pass and picks one action: skip or read a story, start a task
 * the stars pay for, or else win a level for more stars. Each action leaves the choice of the next
 * one to that loop. A wait that takes too long calls finish(), which only sets a flag and an exit
 * code, so routines have to look at the flag themselves. Windows and buttons found before a
 * suspension are kept in handle members and tested again afterwards.
 */
#include "app/DayAutoplay.h"

#include "app/LevelAutoplay.h"
#include "app/ScriptRunner.h"
#include "characters/DialogueMgr.h"
#include "characters/DialogueWindow.h"
#include "characters/RoleAction.h"
#include "characters/RoleMgr.h"
#include "core/GameDataMgr.h"
#include "home/ReplaceItemPanel.h"
#include "home/ReplaceScrollView.h"
#include "home/TaskCell.h"
#include "home/TaskManager.h"
#include "level/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "tutorial/TutorEnterGame.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {

constexpr int kPointer = 0;
constexpr const char* kLevelScene = "gameScene";
constexpr const char* kPlayButton = "Canvas/MainMenuPanel/IconPanel/PlayButton";
constexpr const char* kTaskButton = "Canvas/MainMenuPanel/IconPanel/TaskButton";
constexpr const char* kSkipStory = "Canvas/ActionPanel/SkipButton";
constexpr const char* kConfirm = "Canvas/ReplaceItemPanel/IconPanel/ConfirmButton";

// A missing node and an inactive one both give null, so callers can poll for a screen without
// caring whether it has been built yet.
Node* shown(const char* path) {
    Node* n = ScriptRunner::findNode(path);
    return n && n->activeInHierarchy() ? n : nullptr;
}

// A button a player can press now: shown, interactable, under an interactable panel, and neither it
// nor what holds it moving.
bool pressable(const Node* n) {
    // Null is accepted so that the result of shown() can be passed straight in.
    if (!n || !n->activeInHierarchy()) return false;
    const Button* button = n->getComponent<Button>();
    if (button && !button->interactable()) return false;
    // The walk starts at the node itself and goes up to the root: a tween on a parent panel would
    // move the button between the moment its centre is measured and the tap.
    for (const Node* p = n; p; p = p->parent()) {
        if (Tweens::countOf(*p) > 0) return false;
        if (const CanvasGroup* group = p->getComponent<CanvasGroup>();
            group && (!group->interactable || !group->blocksRaycasts))
            return false;
    }
    return true;
}

DialogueWindow* storyShown() {
    DialogueWindow* window = DialogueMgr::Instance().dialogueUI.get();
    return window && window->node().activeInHierarchy() && !window->hided ? window : nullptr;
}

// The first task on offer that the stars pay for.
const TaskData* payableTask() {
    // The pointer leads into the task dictionary, so it is used at once and looked up again after
    // a suspension instead of being kept.
    const TaskManager* tasks = TaskManager::Instance();
    if (!tasks) return nullptr;
    const int stars = GameDataMgr::Instance().getStar();
    for (const auto& [id, task] : tasks->acceptedTask_Dic)
        if (task.taskSpendStar <= stars) return &task;
    return nullptr;
}

// Day 1 is done once the stored day has moved on and the next day's tasks are on offer.
bool nextDayOffered() {
    const TaskManager* tasks = TaskManager::Instance();
    // The stored day counts from 0, so 1 means the second day. rfind with position 0 is a prefix
    // test: "2-1" passes, while "1-3" and "12-1" do not. Only the first key is looked at.
    return GameDataMgr::Instance().GetCurDay() >= 1 && tasks && !tasks->acceptedTask_Dic.empty() &&
           tasks->acceptedTask_Dic.begin()->first.rfind("2-", 0) == 0;
}

// The home's characters are back to their day (no mission or story pending).
bool charactersSettled() {
    RoleMgr* roles = RoleMgr::Instance();
    RoleAction* mira = roles ? roles->role(1) : nullptr;
    // Without a role manager or role 1 the answer is true, so a missing character does not hold up
    // the menu.
    return !mira ||
           (mira->actionState != ActionState::MissionPlay && mira->actionState != ActionState::WaitDelay &&
            mira->actionState != ActionState::FirstEnterGame);
}

} // namespace

void DayAutoplay::start() {
    startRoutine(play());
}

// Does not stop the calling coroutine; the caller has to return by itself. play() leaves its loop
// on finished_, and GameApp reads the exit code once finished() is true.
void DayAutoplay::finish(int code, const std::string& line) {
    // The first reason stands.
    if (finished_) return;
    finished_ = true;
    exitCode_ = code;
    Log::line("autoplay: " + line);
}

// Giving up also returns normally, so a caller cannot tell it from success without testing
// finished_ or the thing it waited for. The limit is in game time. what is kept as a bare pointer
// across suspensions, so pass a literal.
Routine DayAutoplay::waitFor(std::function<bool()> condition, const char* what) {
    const double since = Time::time();
    while (!condition()) {
        if (Time::time() - since > kStepLimitSeconds) {
            finish(1, std::string("gave up waiting for ") + what);
            co_return;
        }
        co_await nextFrame();
    }
}

// The node is used only before the first suspension, so it may vanish during the tap. Press and
// release fall in separate frames, and the last wait gives the game a frame to react before the
// caller looks at the screen.
Routine DayAutoplay::tap(const Node& node) {
    const auto at = ScriptRunner::screenCentre(node);
    if (!at) co_return;
    Input::pointerDown(kPointer, *at);
    co_await nextFrame();
    Input::pointerUp(kPointer, *at);
    co_await nextFrame();
}

Routine DayAutoplay::readStory() {
    // Every sentence is read to its end before the next tap, as a player reads. The waits read members:
    // a lambda's captures in a co_await expression are not safe to rely on across the suspension.
    while (DialogueWindow* window = storyShown()) {
        reading_ = window;
        co_await waitFor(
            [this] {
                // A window destroyed during the wait reads as null through the handle. That, or a
                // hidden window, ends the wait just as a fully typed sentence with its next icon
                // showing does.
                DialogueWindow* w = reading_.get();
                return !w || w->hided || !w->node().activeInHierarchy() ||
                       (!w->isTyping() && w->nextIcon && w->nextIcon->activeInHierarchy());
            },
            "a sentence to be typed");
        if (finished_) co_return;
        DialogueWindow* w = reading_.get();
        // The wait may have ended because the window closed; that is no sentence read, so leave
        // before counting.
        if (!w || w->hided || !w->node().activeInHierarchy()) break;
        ++sentencesRead_;
        w->showDialogue();
        co_await nextFrame();
    }
    reading_.reset();
}

Routine DayAutoplay::playLevel() {
    Node* play = shown(kPlayButton);
    // Nothing has failed here: play() looks at the screen again and decides anew.
    if (!play) co_return;
    co_await tap(*play);
    co_await waitFor([] { return Engine::current().scene(kLevelScene) != nullptr; }, "the level to load");
    // The driver hangs outside the level scene, so unloading that scene does not take it along.
    Node* driver = Node::create("LevelAutoplay", &Engine::current().persistentScene().root());
    level_ = driver->addComponent<LevelAutoplay>();
    co_await waitFor([this] { return !level_ || level_->finished(); }, "the level to end");
    // Read before the node is destroyed. A driver that has disappeared counts as a level not won.
    const bool won = level_ && level_->exitCode() == 0;
    if (LevelAutoplay* level = level_.get()) level->node().destroy();
    level_.reset();
    if (!won) {
        finish(1, "a level was not won; the day stops here");
        co_return;
    }
    ++levelsWon_;
}

Routine DayAutoplay::doTask() {
    Node* tasksButton = shown(kTaskButton);
    if (!tasksButton) co_return;
    co_await tap(*tasksButton);
    // The row of the first payable task, once the panel has laid it out.
    co_await waitFor(
        [this] {
            // Task and rows are looked up afresh on every poll, since nothing found in one frame
            // is sure to exist in the next.
            const TaskData* task = payableTask();
            std::vector<TaskCell*> cells;
            if (Node* panel = shown("Canvas/TaskPanel")) panel->getComponentsInChildren<TaskCell>(cells);
            for (TaskCell* cell : cells)
                if (task && cell->task.taskID == task->taskID && pressable(cell->taskStartButton.get())) {
                    button_ = cell->taskStartButton;
                    return true;
                }
            return false;
        },
        "the task's row");
    if (finished_) co_return;
    Log::line("autoplay: task " + (payableTask() ? payableTask()->taskID : std::string()));
    if (Node* start = button_.get()) co_await tap(*start);
    // A choice of looks: the second one, then confirm; an automatic change plays by itself.
    co_await waitFor([] { return shown(kConfirm) || !charactersSettled(); }, "the task to start");
    if (shown(kConfirm)) {
        co_await waitFor(
            [this] {
                std::vector<ReplaceScrollView*> lists;
                if (Node* panel = shown("Canvas/ReplaceItemPanel"))
                    panel->getComponentsInChildren<ReplaceScrollView>(lists);
                Node* cell = lists.empty() ? nullptr : lists.front()->getItem(1);
                Node* choice = cell ? cell->find("SelectButton") : nullptr;
                // Cleared on each poll that finds nothing pressable, so a choice from an earlier
                // frame is not tapped.
                button_ = choice && pressable(choice) ? choice : nullptr;
                return button_.get() != nullptr;
            },
            "the second look");
        if (Node* choice = button_.get()) co_await tap(*choice);
        co_await waitFor([] { return pressable(shown(kConfirm)); }, "the confirm button");
        if (Node* confirm = shown(kConfirm)) co_await tap(*confirm);
    }
    button_.reset();
    ++tasksDone_;
    // The character's comment and, at the end of the day, its story come before the menu.
    co_await waitFor([] { return !charactersSettled() || storyShown(); }, "the character's comment");
    // Needs the wait before it: right after the tap the character may still count as settled, and
    // this wait alone would then end before the comment began. A story on screen ends both and is
    // left for play() to read.
    co_await waitFor([] { return charactersSettled() || storyShown(); }, "the comment to end");
}

Routine DayAutoplay::play() {
    const double startedAt = Time::time();
    Log::line("autoplay: playing the first day");
    while (!finished_) {
        // Tested only between actions, so one under way is not cut short and the day can run past
        // the limit before this is noticed.
        if (Time::time() - startedAt > kLimitSeconds) {
            finish(1, "the day was not done within " + std::to_string(int(kLimitSeconds)) + " s");
            co_return;
        }
        if (Node* skip = shown(kSkipStory); skip && pressable(skip)) {
            co_await tap(*skip);
            continue;
        }
        if (storyShown()) {
            co_await readStory();
            continue;
        }
        TutorEnterGame* tutor = TutorEnterGame::Instance();
        Node* play = shown(kPlayButton);
        const bool menuReady =
            play && pressable(play) && charactersSettled() && !(tutor && tutor->isStartTutor);
        if (!menuReady) {
            co_await nextFrame();
            continue;
        }
        // Has to come before the task test: otherwise a day 2 task that the stars already pay for
        // would be started.
        if (nextDayOffered()) {
            finish(0, "day done: " + std::to_string(levelsWon_) + " levels won, " +
                          std::to_string(tasksDone_) + " tasks done, " + std::to_string(sentencesRead_) +
                          " sentences read, day " + std::to_string(GameDataMgr::Instance().GetCurDay() + 1) +
                          " reached");
            co_return;
        }
        if (payableTask())
            co_await doTask();
        else
            co_await playLevel();
        // doTask() and playLevel() return at once when their button is not shown; without this
        // frame the loop could spin and the game would not advance.
        co_await nextFrame();
    }
}
