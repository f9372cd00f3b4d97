/*
 * Runs the popup that sends a player short of stars into a level. OnEnter and OnExit are a pair:
 * the first switches the camera state off and scales the window in, the second switches it back
 * on, scales the window out and destroys the node. Both buttons play their press effect first and
 * act from its callback.
 */
#include "home/GetMoreStarsPanel.h"

#include "characters/BaseTools.h"
#include "content/BaseStaticAnim.h"
#include "core/AnimMgr.h"
#include "core/SAUtil.h"
#include "core/TGAEvent.h"
#include "core/UIManager.h"
#include "level/Game1UIController.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"

using namespace engine;

void GetMoreStarsPanel::awake() {
    // A handle that is already set is kept; the path only fills an empty one.
    if (!closeButton) closeButton = node().find("IconPanel/CloseButton");
    if (!getMoreButton) getMoreButton = node().find("IconPanel/GetMoreButton");
    if (Button* b = closeButton ? closeButton->getComponent<Button>() : nullptr)
        keepConnection(b->onClick.connect(this, &GetMoreStarsPanel::OnClose));
    if (Button* b = getMoreButton ? getMoreButton->getComponent<Button>() : nullptr)
        keepConnection(b->onClick.connect(this, &GetMoreStarsPanel::OnGetMore));
    if (Node* cn = Level_Img_cn.get()) cn->setActive(true);
    if (Node* en = Level_Img_en.get()) en->setActive(false);
}

void GetMoreStarsPanel::OnEnter() {
    BasePanel::OnEnter();
    if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraState(false);
    SAUtil::WindowScaleShow(node().find("IconPanel"), popSeconds, nullptr);
}

void GetMoreStarsPanel::OnExit() {
    BasePanel::OnExit();
    if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraState(true);
    // The node must outlast the closing animation, so destroying it is left to the callback, which
    // checks that the panel still exists.
    Handle<GetMoreStarsPanel> self(this);
    SAUtil::HideWindowScale(node().find("IconPanel"), popSeconds, [self] {
        if (self) self->node().destroy();
    });
}

void GetMoreStarsPanel::OnClose() {
    BaseStaticAnim::ButtonShiny(closeButton.get(), [] { UIManager::Instance().PopPanel(); });
}

void GetMoreStarsPanel::OnGetMore() {
    // Captures nothing of the panel, since OnExit leads to its destruction while the level is
    // still being entered.
    BaseStaticAnim::ButtonShiny(getMoreButton.get(), [] {
        if (AnimMgr* curtain = AnimMgr::Instance()) curtain->PlaySwitchSceneAnimClose();
        TGAEvent::TrackEvent("level_start_click");
        UIManager& panels = UIManager::Instance();
        // Two pops: this panel, then the one beneath it.
        panels.PopPanel();
        panels.PopPanel();
        // The level starts as from the play button: the catalogue, the scene, the home's input off.
        Engine::current().startRoutine(Game1UIController::playFromHome(), nullptr);
    });
}
