#include "level/FindBtn.h"

#include "core/BaseStaticAnim.h"
#include "core/EventMgr.h"
#include "core/GameDataMgr.h"
#include "level/GameController.h"
#include "monetisation/TGAEvent.h"
#include "platform/core/Node.h"
#include "platform/settings/Settings.h"
#include "tutorial/TutorMgr.h"

using namespace engine;

void FindBtn::start() {
    ChargeBtn::start();
    EventMgr::receivedFindBtn.add(this, &FindBtn::receivedFindBtn);
}

void FindBtn::onDestroy() {
    EventMgr::receivedFindBtn.remove(this, &FindBtn::receivedFindBtn);
    ChargeBtn::onDestroy();
}

void FindBtn::receivedFindBtn(int added) {
    num += added;
    refreshUI();
}

void FindBtn::Click() {
    BaseStaticAnim::ButtonShiny(&node(), nullptr);
    if (num <= 0) {
        ShowReward(RewardType::Seek);
        return;
    }
    GameController* session = controller.get();
    if (!session || !session->canClickFindBtn()) return;
    auto& settings = Settings::current();
    if (!settings.hasKey("FindBtnTutor")) {
        settings.setInt("FindBtnTutor", 1);
        if (TutorMgr* guide = TutorMgr::instance()) guide->HideTutor();
    }
    num -= 1;
    OrbSDK::PropertyMap properties;
    properties["type"] = "hint";
    TGAEvent::TrackEvent("item_use", properties);
    TGAEvent::TrackUserCumulativeProperty("use_hint", 1);
    storeCharges(num);
    refreshUI();
}

int FindBtn::storedCharges() const {
    return GameDataMgr::instance().getFindNum();
}

void FindBtn::storeCharges(int charges) const {
    GameDataMgr::instance().setFindNum(charges);
}
