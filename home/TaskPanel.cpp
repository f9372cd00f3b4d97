/*
 * Runs the opening and closing of the task window around its scale animations. Entering turns the
 * camera state off and scales the window up, after which the tutorial check may point an arrow at
 * the first task row. The close button shrinks the window and pops the panel; leaving turns the
 * camera state back on, brings up the main menu and destroys the node.
 */
#include "home/TaskPanel.h"

#include "characters/BaseTools.h"
#include "content/BaseStaticAnim.h"
#include "core/SAUtil.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"
#include "core/UIManager.h"
#include "home/TaskManager.h"
#include "home/TaskPanelView.h"
#include "platform/core/Node.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tutorial/TutorArrow.h"
#include "tutorial/TutorMgr.h"

using namespace engine;

void TaskPanel::awake() {
    if (Button* close = closeTaskView ? closeTaskView->getComponent<Button>() : nullptr)
        keepConnection(close->onClick.connect(this, &TaskPanel::ClickCloseTaskView));
}

void TaskPanel::OnEnter() {
    BasePanel::OnEnter();
    node().setSiblingIndex(1);
    if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraState(false);
    // The callback holds a handle rather than a bare pointer, because the panel may be destroyed
    // before the animation ends.
    Handle<TaskPanel> self(this);
    SAUtil::WindowScaleShow(
        node().find("BG"), popSeconds,
        [self] {
            if (self) self->checkTaskTutorial();
        },
        windowScale);
}

// Goes ahead only while tasktutor2 is still 0 and the stars cover a task on offer. The guide event
// is sent before the guide, list and row are looked up, so it is counted even when no arrow can be
// placed.
void TaskPanel::checkTaskTutorial() {
    const TaskManager* tasks = TaskManager::Instance();
    if (Settings::current().get(SettingKeys::tasktutor2) != 0 || !tasks || !tasks->taskRedTips()) return;
    TGAEvent::TrackGuide(5);
    TutorMgr* guide = TutorMgr::Instance();
    if (!guide) return;
    guide->UnlockTutorStep = 1;
    const TaskPanelView* list = TaskPanelView::Instance();
    Node* row = list ? list->TaskCell() : nullptr;
    Node* pos = row ? row->find("pos") : nullptr;
    if (!pos) return;
    // Size and offset both follow windowScale: at 0.8 the 400-unit offset becomes 320.
    const Image* picture = row->getComponent<Image>();
    // The row as it shows: the window rests smaller on a short screen.
    guide->ShowArrowTutor(pos, row->size() * windowScale, {300, 200}, picture ? picture->sprite() : nullptr,
                          Vec2{400, 0} * windowScale, TutorArrow::FaceUp, false);
}

void TaskPanel::ClickCloseTaskView() {
    Handle<TaskPanel> self(this);
    BaseStaticAnim::ButtonShiny(closeTaskView.get(), [self] {
        if (!self) return;
        SAUtil::HideWindowScale(self->node().find("BG"), popSeconds,
                                [] { UIManager::Instance().PopPanel(); });
    });
}

void TaskPanel::OnExit() {
    BasePanel::OnExit();
    if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraState(true);
    UIManager::Instance().PushPanel(UIPanelType::MainMenu);
    Handle<TaskPanel> self(this);
    SAUtil::HideWindowScale(&node(), popSeconds, [self] {
        if (self) self->node().destroy();
    });
}
