/*
 * Pops up the load-failure window and leads home from it: the button's shine comes first, then the
 * curtain and the music, and the scene load follows after a delay.
 */
#include "level/LevelLoadFailWindow.h"

#include "content/AudioMgr.h"
#include "content/BaseStaticAnim.h"
#include "core/AnimMgr.h"
#include "core/SAUtil.h"
#include "level/Game1UIController.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"

using namespace engine;

void LevelLoadFailWindow::Init() {
    node().setActive(true);
    SAUtil::WindowScaleShow(moveParent.get(), showSeconds, nullptr);
}

void LevelLoadFailWindow::OnExit() {
    if (leaving_) return;
    Handle<LevelLoadFailWindow> self(this);
    // The handle covers a window destroyed before the shine's callback runs.
    BaseStaticAnim::ButtonShiny(exitButton ? &exitButton->node() : nullptr, [self] {
        if (!self) return;
        self->leaving_ = true;
        if (AnimMgr* curtain = AnimMgr::Instance()) curtain->PlaySwitchSceneAnimClose();
        if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBgmByType(1);
        self->invoke(homeDelaySeconds, [] { Game1UIController::loadScene(); });
    });
}
