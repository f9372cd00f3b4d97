#include "level/ScanBtn.h"

#include "core/BaseStaticAnim.h"
#include "core/GameDataMgr.h"
#include "level/GameController.h"
#include "monetisation/TGAEvent.h"
#include "platform/core/Node.h"

using namespace engine;

void ScanBtn::Click() {
    BaseStaticAnim::ButtonShiny(&node(), nullptr);
    if (num <= 0) {
        ShowReward(RewardType::Scan);
        return;
    }
    GameController* session = controller.get();
    if (!session || !session->canClickScanBtn()) return;
    OrbSDK::PropertyMap properties;
    properties["type"] = "scan";
    TGAEvent::TrackEvent("item_use", properties);
    TGAEvent::TrackUserCumulativeProperty("use_scan", 1);
    num -= 1;
    storeCharges(num);
    refreshUI();
}

int ScanBtn::storedCharges() const {
    return GameDataMgr::instance().getScanNum();
}

void ScanBtn::storeCharges(int charges) const {
    GameDataMgr::instance().setScanNum(charges);
}
