/*
 * Runs the choice of a look on one piece of furniture, from opening to either button. OnEnter
 * slides the buttons in and starts display(), which waits for a selection in ReplaceItemManager,
 * builds the list from it and fetches the furniture node from CreateHomeScene. The manager's
 * taskEventarg tells a task's change from a free one and steers both display() and the confirm
 * button. Popping the panel ends in OnExit, which clears the selection and destroys the node, so
 * the button callbacks hold a Handle to the panel and copy what they need later before they pop.
 */
#include "home/ReplaceItemPanel.h"

#include "characters/BaseTools.h"
#include "characters/RoleMgr.h"
#include "content/BaseStaticAnim.h"
#include "content/LanaguageManager.h"
#include "core/SAUtil.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"
#include "core/UIManager.h"
#include "home/CreateHomeScene.h"
#include "home/HomeManager.h"
#include "home/ReplaceItemManager.h"
#include "home/ReplaceScrollView.h"
#include "home/SkinItemData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/input/PanController.h"
#include "platform/layout/ScrollRect.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteCache.h"
#include "tutorial/TutorArrow.h"
#include "tutorial/TutorMgr.h"

using namespace engine;

namespace {

constexpr const char* kTag = "ReplaceItemPanel";

Button* buttonOf(const Handle<Node>& n) {
    return n ? n->getComponent<Button>() : nullptr;
}

void hideTutor() {
    if (TutorMgr* guide = TutorMgr::Instance()) guide->HideTutor();
}

// Null when the tools, the main camera or its pan controller is absent, so callers test the result
// before using it.
PanController* homePan() {
    BaseTools* tools = BaseTools::Instance();
    Camera* cam = tools ? tools->MainSceneCamera.get() : nullptr;
    return cam ? cam->node().getComponent<PanController>() : nullptr;
}

SkinItemData* dataOf(const Handle<Node>& n) {
    return n ? n->getComponent<SkinItemData>() : nullptr;
}

// A change started by a long press leaves taskEventarg null, so the selection alone does not mean
// that a task is being played.
bool playingATask() {
    const ReplaceItemManager* replace = ReplaceItemManager::Instance();
    return replace && replace->taskEventarg;
}

} // namespace

void ReplaceItemPanel::awake() {
    CloseButton = node().find("IconPanel/CloseButton");
    ConfirmButton = node().find("IconPanel/ConfirmButton");
    CloseOtherButton = node().find("IconPanel/CloseOtherButton");
    if (Button* b = buttonOf(CloseButton))
        keepConnection(b->onClick.connect(this, &ReplaceItemPanel::OnCloseButtonClickEvent));
    else
        Log::warning(kTag, "the panel template has no IconPanel/CloseButton; the panel cannot be closed");
    if (Button* b = buttonOf(ConfirmButton))
        keepConnection(b->onClick.connect(this, &ReplaceItemPanel::ConfirmButtonClick));
    else
        Log::warning(kTag, "the panel template has no IconPanel/ConfirmButton; no look can be confirmed");
}

void ReplaceItemPanel::onDestroy() {
    for (const Handle<Node>* button : {&CloseButton, &ConfirmButton})
        if (Button* b = buttonOf(*button)) b->onClick.removeAll(this);
}

void ReplaceItemPanel::OnEnter() {
    BasePanel::OnEnter();
    if (BaseTools* tools = BaseTools::Instance()) tools->topPanel = UIPanelType::ReplaceItem;
    // Runs as a routine because the selection may not be set yet when the panel opens; the buttons
    // slide in meanwhile without waiting for the list.
    startRoutine(display());
    if (TutorMgr* guide = TutorMgr::Instance(); guide && guide->ChangeDecorateTutor) guide->HideTutor();
    SAUtil::MoveX(CloseButton.get(), closeOut, closeIn, slideSeconds, nullptr);
    // The slide ends after slideSeconds, by which time the panel may be gone; the handle then
    // tests false and the tutorial hook is skipped.
    Handle<ReplaceItemPanel> self(this);
    SAUtil::MoveX(ConfirmButton.get(), confirmOut, confirmIn, slideSeconds, [self] {
        if (self) self->ConfirmMoveComplete();
    });
}

Routine ReplaceItemPanel::display() {
    // The optional is dereferenced below without another test, so nothing may run ahead of this
    // wait. It also covers a manager that does not exist yet.
    co_await until([] {
        const ReplaceItemManager* replace = ReplaceItemManager::Instance();
        return replace && replace->currentReplaceItem.has_value();
    });
    ReplaceItemManager* replace = ReplaceItemManager::Instance();
    Node* icons = node().find("IconPanel");
    scrollViewObject = Engine::current().instantiate(replaceScrollView, icons ? icons : &node());
    if (ReplaceScrollView* list = scrollView())
        list->LoadViewData(replace->currentReplaceItem->replaceItemData);
    CreateHomeScene* house = CreateHomeScene::Instance();
    targetObj = house ? house->GetTargetObject() : nullptr;
    const bool task = playingATask();
    if (task) {
        // Only a task moves the view to the piece; after a free change's long press the camera
        // stays where the player left it. The pan controller takes its target here, one frame
        // before the camera state is switched off.
        if (SkinItemData* data = dataOf(targetObj); data && homePan())
            homePan()->targetPosition = {data->itemPos.x, data->itemPos.y, -10};
        co_await nextFrame();
        if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraState(false);
    }
    setMaterial(fliashShader);
    if (task)
        if (RoleMgr* roles = RoleMgr::Instance())
            if (SkinItemData* data = dataOf(targetObj)) roles->SetPosByID(1, data->skinItem.skinName);
    // Hidden during a task and shown for a free change.
    if (Node* other = CloseOtherButton.get()) other->setActive(!task);
}

void ReplaceItemPanel::ConfirmMoveComplete() {
    TutorMgr* guide = TutorMgr::Instance();
    if (!guide) return;
    // ConfirmButtonClick raises this step from 2 to 3, so the arrow on the confirm button appears
    // only until the first confirmation.
    if (guide->UnlockTutorStep == 2 && ConfirmButton) {
        const Image* picture = ConfirmButton->getComponent<Image>();
        guide->ShowArrowWithDialogueTutor(
            ConfirmButton->child(0), ConfirmButton->size(), LanaguageManager::Localize("UI_guide_dialogue7"),
            picture ? picture->sprite() : nullptr, {650, 430}, 1200, TutorArrow::FaceBotRight);
    }
    if (guide->ChangeDecorateTutor) {
        ReplaceScrollView* list = scrollView();
        // Scrolling is locked so the cell stays under the arrow that is about to point at it.
        if (ScrollRect* scroll = list ? list->node().getComponent<ScrollRect>() : nullptr)
            scroll->horizontal = false;
        // Index 1 is the second cell. A record with a single look has no such cell, so target
        // stays null and no arrow is shown; the same happens while the list is not built.
        Node* cell = list ? list->getItem(1) : nullptr;
        Node* target = cell ? cell->child(0) : nullptr;
        if (!target) return;
        const Image* picture = target->getComponent<Image>();
        guide->ShowArrowWithDialogueTutor(
            target, target->size(), LanaguageManager::Localize("UI_guide_dialogue9"),
            picture ? picture->sprite() : nullptr, {300, 270}, 600, TutorArrow::FaceBot);
    }
}

// The reverse of the slide in OnEnter: the close button goes from 55 back to -220 and the confirm
// button from -55 back to 220.
void ReplaceItemPanel::slideButtonsOut() {
    SAUtil::MoveX(CloseButton.get(), closeIn, closeOut, slideSeconds, nullptr);
    SAUtil::MoveX(ConfirmButton.get(), confirmIn, confirmOut, slideSeconds, nullptr);
}

void ReplaceItemPanel::OnCloseButtonClickEvent() {
    Handle<ReplaceItemPanel> self(this);
    BaseStaticAnim::ButtonShiny(CloseButton.get(), [self] {
        if (!self) return;
        self->slideButtonsOut();
        // Cells preview looks on the piece itself, so leaving without a pick has to load the
        // sprite of currentItemName again. Without a HomeManager the prefix is empty and the bare
        // name is loaded.
        if (SkinItemData* data = dataOf(self->targetObj)) {
            HomeManager* home = HomeManager::Instance();
            const std::string prefix = home ? home->imagePath : std::string();
            data->SetFurniture(SpriteCache::load(prefix + data->currentItemName));
        }
        UIManager::Instance().PopPanel();
        UIManager::Instance().PushPanel(UIPanelType::MainMenu);
        if (ReplaceItemManager* replace = ReplaceItemManager::Instance()) {
            // Has to be tested before taskEventarg is cleared below. The task is dropped without
            // HandBackTask, so it is not completed.
            if (replace->taskEventarg)
                if (RoleMgr* roles = RoleMgr::Instance()) roles->ResetRoleStateWhenCompletedGame();
            replace->taskEventarg = nullptr;
            // A look that was only previewed must not survive the close, or the next confirmation
            // could apply it to another piece.
            replace->willReplaceName.clear();
        }
        self->setMaterial(self->defaultShader);
    });
}

void ReplaceItemPanel::ConfirmButtonClick() {
    Handle<ReplaceItemPanel> self(this);
    BaseStaticAnim::ButtonShiny(ConfirmButton.get(), [self] {
        if (!self) return;
        hideTutor();
        // The step is advanced both in memory and in the settings, so the running guide and a
        // later launch agree that this part is done.
        if (TutorMgr* guide = TutorMgr::Instance(); guide && guide->UnlockTutorStep == 2) {
            guide->UnlockTutorStep = 3;
            Settings::current().set(SettingKeys::tasktutor2, 3);
            Settings::current().set(SettingKeys::taskTutor, 1);
        }
        self->slideButtonsOut();
        ReplaceItemManager* replace = ReplaceItemManager::Instance();
        if (!replace) return;
        const bool task = replace->taskEventarg != nullptr;
        // Popping exits this panel, which forgets the selection: keep what the hand-back needs.
        const std::string recordName =
            replace->currentReplaceItem ? replace->currentReplaceItem->replaceItemData.name : std::string();
        // Copied out of the panel because the pops below may destroy it, while the smoke and the
        // hand-back still need the furniture.
        Handle<Node> target = self->targetObj;
        SkinItemData* data = dataOf(target);
        // A copy, since willReplaceName is cleared before the hand-back takes the look. It is
        // empty when nothing was picked or the piece has no SkinItemData, and the hand-back then
        // stores no look.
        const std::string look = data ? replace->willReplaceName : std::string();
        if (!look.empty()) {
            if (task) {
                TGAEvent::TrackEvent("decorate_change",
                                     OrbSDK::PropertyMap{{"id", recordName}, {"choose_id", look}});
                // Shown only: the hand-back stores the chosen look with the task's completion.
                data->ShowFurniture(SpriteCache::load(ReplaceItemManager::blankLook));
                // The piece is already blank here, so the smoke covers an empty spot;
                // PlayCloseAnim hides the smoke after closeAnimSeconds, one second, and only then
                // puts the new look on.
                replace->ShowSmokeAt(data->itemPos);
                replace->PlayCloseAnim(target.get(), look);
                UIManager::Instance().PopPanel();
            } else {
                // A free change has no task to commit with, so the look is set at once, without
                // smoke, and the main menu is pushed here.
                data->SetFurniture(SpriteCache::load("Images/" + look));
                data->RefreshData();
                UIManager::Instance().PopPanel();
                UIManager::Instance().PushPanel(UIPanelType::MainMenu);
            }
            replace->willReplaceName.clear();
        }
        // Called while taskEventarg is still set; clearing it comes last.
        if (task) replace->HandBackTask(target.get(), look);
        // Tested a second time because the pop above may have destroyed the panel since the
        // callback began.
        if (self) self->setMaterial(self->defaultShader);
        replace->taskEventarg = nullptr;
    });
}

void ReplaceItemPanel::OnExit() {
    BasePanel::OnExit();
    if (BaseTools* tools = BaseTools::Instance()) {
        tools->topPanel = UIPanelType::None;
        // Undoes the SetCameraState(false) that display() makes for a task; for a free change it
        // just confirms the state.
        tools->SetCameraState(true);
    }
    // Without this the next opening would find the old record at once in display() and list the
    // looks of the wrong furniture.
    if (ReplaceItemManager* replace = ReplaceItemManager::Instance()) replace->currentReplaceItem.reset();
    slideButtonsOut();
    node().destroy();
}

void ReplaceItemPanel::OnPause() {
    setInput(false);
}
void ReplaceItemPanel::OnResume() {
    setInput(true);
}

// OnPause and OnResume switch both flags together, so a resumed panel gets back exactly what the
// pause took away.
void ReplaceItemPanel::setInput(bool on) {
    if (CanvasGroup* group = canvasGroup.get()) {
        group->blocksRaycasts = on;
        group->interactable = on;
    }
}

// Does nothing until display() has found the furniture, or when the piece has no SpriteRenderer.
void ReplaceItemPanel::setMaterial(SpriteRenderer::Material material) {
    if (auto* render = targetObj ? targetObj->getComponent<SpriteRenderer>() : nullptr)
        render->material = material;
}

// Null until display() has made the list, which can be after the confirm button has finished its
// slide.
ReplaceScrollView* ReplaceItemPanel::scrollView() const {
    return scrollViewObject ? scrollViewObject->getComponent<ReplaceScrollView>() : nullptr;
}
