/*
 * Fills one row of the task list and carries a started task from the tap to the furniture change.
 * A tap goes through the button's shine, the check of the stars, the star's flight and the
 * shrinking of the button before handOver passes the task to ReplaceItemManager. The row only
 * compares the balance with the price; the stars are taken in TaskManager when the task completes.
 * The steps run in delayed callbacks, which hold handles instead of plain pointers because the row
 * can be destroyed between them.
 */
#include "home/TaskCell.h"

#include "characters/BaseTools.h"
#include "content/BaseStaticAnim.h"
#include "content/LanaguageManager.h"
#include "core/GameDataMgr.h"
#include "core/PrefebSpawner.h"
#include "core/SAUtil.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"
#include "core/UIManager.h"
#include "home/Notification.h"
#include "home/ReplaceItemManager.h"
#include "home/TaskCellAnimController.h"
#include "home/TaskManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleBurst.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorMgr.h"

#include <string>

using namespace engine;

namespace {

constexpr const char* kTag = "TaskCell";

Button* buttonOf(const Handle<Node>& n) {
    return n ? n->getComponent<Button>() : nullptr;
}

bool awaitsCompletionShow(const std::string& taskID) {
    return Settings::current().hasKey(SettingKeys::taskBtnState(taskID));
}

// Flying effects draw above every panel; without the notification's canvas, on the row's own canvas.
Node* flightLayer(const Node& row) {
    if (Notification* host = Notification::Instance())
        if (Node* layer = host->canvans.get()) return layer;
    Canvas* canvas = Canvas::of(row);
    return canvas ? &canvas->node() : nullptr;
}

} // namespace

void TaskCell::Init(const TaskData& given, int state) {
    task = given;
    // The manager's record replaces the one given, and learns which node shows it; a task it does
    // not have on offer keeps the data given.
    if (state == 1)
        if (TaskManager* tasks = TaskManager::Instance()) {
            auto offered = tasks->acceptedTask_Dic.find(given.taskID);
            if (offered != tasks->acceptedTask_Dic.end()) {
                offered->second.taskCell = &node();
                task = offered->second;
            }
        }
    task.taskCell = &node();

    if (Text* name = taskName.get()) name->setText(LanaguageManager::Localize(nameKey(task.taskID)));
    if (Image* icon = taskIcon.get()) icon->setSprite(SpriteCache::load("TaskIcon/" + task.taskIconName));
    if (Text* describe = taskDescribe.get()) describe->setText(LanaguageManager::Localize(task.taskDescribe));
    if (Text* stars = StarsText.get()) stars->setText(std::to_string(task.taskSpendStar));
    if (Button* start = buttonOf(taskStartButton)) {
        startClick_ = start->onClick.connect(this, &TaskCell::ClickTaskStartButton);
    }

    Node* stamp = completeGO ? &completeGO->node() : nullptr;
    // The stored key decides here, not state: TaskManager writes it when a task completes, and the
    // row then gets the stamp in place of the button.
    if (awaitsCompletionShow(task.taskID)) {
        if (Node* button = taskStartButton.get()) button->setActive(false);
        if (completeGO) completeGO->Init();
        Handle<TaskCellAnimController> stampAnim = completeGO;
        invoke(stampDelaySeconds, [stampAnim] {
            if (!stampAnim) return;
            stampAnim->node().setActive(true);
            stampAnim->DoAnimByName("animation", false, nullptr);
        });
    } else {
        if (Node* button = taskStartButton.get()) button->setActive(true);
        if (stamp) stamp->setActive(false);
    }
}

void TaskCell::onDestroy() {
    if (Button* start = buttonOf(taskStartButton)) start->onClick.removeAll(this);
}

void TaskCell::DesThisTask() {
    Handle<Node> row(&node());
    // From x 587 to -900 the row travels 1487 units to the left in half a second.
    SAUtil::MoveX(&node(), slideFromX, slideToX, slideAwaySeconds, [row] {
        if (row) row->destroy();
    });
}

void TaskCell::DoMoveY() {
    // The target is counted from where the row is now: from y -500 it ends at -172. A call during
    // a running move starts from the height reached so far.
    const float y = node().anchoredPosition().y;
    SAUtil::MoveY(&node(), y, y + moveUpDistance, moveUpSeconds, nullptr);
}

void TaskCell::setButtonTouchable(bool on) {
    if (Button* start = buttonOf(taskStartButton)) start->setInteractable(on);
}

void TaskCell::ClickTaskStartButton() {
    // Locked at once, so that a second tap during the shine or the flight cannot start the task
    // twice; the lack of stars and handOver unlock it again.
    setButtonTouchable(false);
    Handle<TaskCell> self(this);
    BaseStaticAnim::ButtonShiny(taskStartButton.get(), [self] {
        if (!self) return;
        if (TutorMgr* guide = TutorMgr::Instance(); guide && guide->UnlockTutorStep == 1) {
            guide->UnlockTutorStep = 2;
            guide->HideTutor();
        }
        // A balance equal to the price is enough: 3 stars for a task of 3 leave 0, while a price
        // of 4 gives -1 and opens the panel.
        if (GameDataMgr::Instance().getStar() - self->task.taskSpendStar >= 0) {
            self->FlyingStar();
            return;
        }
        UIManager::Instance().PushPanel(UIPanelType::GetMoreStars);
        self->setButtonTouchable(true);
        TGAEvent::TrackEvent("task_requirestar");
    });
}

void TaskCell::FlyingStar() {
    const BaseTools* tools = BaseTools::Instance();
    Node* counter = tools ? tools->StarObject() : nullptr;
    Node* layer = flightLayer(node());
    Node* target = endStar.get();
    if (!counter || !layer || !target) {
        // Missing art must not keep the player from the task.
        Log::warning(
            kTag, "no star counter, flight canvas or landing star; the task starts without the star flight");
        handOver();
        return;
    }

    Node* star = Node::createUi("FlyStar", layer, counter->size());
    star->setLayer(layer->layer());
    auto* picture = star->addComponent<Image>();
    if (const Image* source = counter->getComponent<Image>()) picture->setSprite(source->sprite());
    // The flying picture must not catch touches meant for what lies below it.
    picture->setRaycastTarget(false);
    if (Node* trail = PrefebSpawner::spawn(PrefebSpawner().trailParticle, star)) {
        trail->setAnchoredPosition({0, -100});
        trail->setLocalScale({1, 1, 1});
    }
    star->setPosition(counter->position());

    const Vec3 p0 = star->position(), p2 = target->position();
    const float distance = Vec3::distance(p0, p2);
    // The bend sits 30% along the straight line, shifted by 6 units in x: from (0, 0, 0) to (0,
    // 10, 0) it is (6, 3, 0).
    const Vec3 p1 = p0 + (p2 - p0).normalized() * (0.3f * distance) + Vec3{6, 0, 0};
    Handle<Node> flying(star);
    Handle<TaskCell> self(this);
    SAUtil::doBezierMove(
        star, p0, p1, p2, flightSeconds, flightPoints, EaseType::InCubic,
        [flying, self] {
            // The flight lasts as long as the star lives.
            if (flying) flying->destroy();
            // The star is removed before this test, so it goes even when the row is already gone.
            if (!self) return;
            if (Node* burstHost = self->endStar ? self->endStar->child(0) : nullptr)
                if (auto* burst = burstHost->getComponent<ParticleBurst>()) {
                    // A burst emits when it first starts; an idle one that already has, again.
                    if (burstHost->activeSelf())
                        burst->emit();
                    else
                        burstHost->setActive(true);
                }
            const Handle<TaskCell>& row = self;
            // The task is handed over only when the button has shrunk, so a row destroyed during
            // the shrink hands over nothing.
            SAUtil::HideWindowScale(self->taskStartButton.get(), buttonShrinkSeconds, [row] {
                if (row) row->handOver();
            });
        },
        flightScale);
}

void TaskCell::handOver() {
    // Copied first, so that the log and the event do not depend on what the hand-over does to
    // task.
    const std::string taskID = task.taskID;
    if (ReplaceItemManager* replace = ReplaceItemManager::Instance())
        replace->TaskFinished(task.taskToReplaceItem, TaskEventArgs::fromData(task));
    else
        Log::warning(kTag, "no furniture replacement in the scene; the task " + taskID + " stays on offer");
    setButtonTouchable(true);
    TGAEvent::TrackEvent("task_startclick", OrbSDK::PropertyMap{{"id", taskID}});
}
