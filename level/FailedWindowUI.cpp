/*
 * Runs the dialog that offers to quit the level or go on with it. Init keeps the session and pops
 * the window in; after that OnExit or OnContinue takes over, each doing its work in the callback
 * of the button's shine. These callbacks hold a handle to the dialog and stop if it no longer
 * exists.
 */
#include "level/FailedWindowUI.h"

#include "content/AudioMgr.h"
#include "content/BaseStaticAnim.h"
#include "core/AnimMgr.h"
#include "core/SAUtil.h"
#include "core/TGAEvent.h"
#include "level/Game1UIController.h"
#include "level/GameController.h"
#include "level/LevelDataMgr.h"
#include "monetisation/ADController.h"
#include "monetisation/ADS_SwitchData.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"

using namespace engine;

void FailedWindowUI::Init(GameController* session) {
    controller = session;
    node().setActive(true);
    SAUtil::WindowScaleShow(moveParent.get(), showSeconds, nullptr);
}

void FailedWindowUI::OnExit() {
    // A second press while the curtain closes would only repeat the way home.
    if (leaving_) return;
    Handle<FailedWindowUI> self(this);
    BaseStaticAnim::ButtonShiny(exitButton ? &exitButton->node() : nullptr, [self] {
        if (!self) return;
        self->leaving_ = true;
        GameController* session = self->controller.get();
        OrbSDK::PropertyMap properties;
        // The session may already be gone, so the level name then comes from the level data.
        properties["id"] = session ? session->levelName : LevelDataMgr::Instance().GetCurLevelName();
        properties["sequence"] = LevelDataMgr::Instance().getCurrentLevelIndex();
        TGAEvent::TrackEvent("level_giveup", properties);
        ADS_SwitchData* adsSwitch = ADS_SwitchData::Instance();
        ADController* ads = ADController::Instance();
        // The interstitial is optional: without the switch, the controller or a ready ad, the way
        // home goes on just the same.
        if (adsSwitch && adsSwitch->GetGameShowADS() && ads &&
            ads->IsAvailableInterstitial(InterstitialType::Exit))
            ads->ShowInterstitial("inter", InterstitialType::Exit);
        if (AnimMgr* curtain = AnimMgr::Instance()) curtain->PlaySwitchSceneAnimClose();
        if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBgmByType(1);
        // The scene loads 1.5 s after the curtain starts, so the change happens behind it.
        self->invoke(homeDelaySeconds, [] { Game1UIController::loadScene(); });
    });
}

void FailedWindowUI::OnContinue() {
    Handle<FailedWindowUI> self(this);
    BaseStaticAnim::ButtonShiny(continueButton ? &continueButton->node() : nullptr, [self] {
        if (!self) return;
        SAUtil::HideWindowScale(self->moveParent.get(), hideSeconds, [self] {
            // Deactivated only after the shrink, or the animation would not be seen.
            if (self) self->node().setActive(false);
        });
    });
}
