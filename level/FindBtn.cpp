/*
 * Supplies the find-hint side of a charge button: where its charges are stored, when a hint may be
 * used, and how charges granted by other buttons reach its count through receivedFindBtn.
 */
#include "level/FindBtn.h"

#include "core/EventMgr.h"
#include "core/GameDataMgr.h"
#include "core/SettingKeys.h"
#include "level/GameController.h"
#include "platform/settings/Settings.h"
#include "tutorial/TutorMgr.h"

using namespace engine;

void FindBtn::start() {
    ChargeBtn::start();
    keepConnection(EventMgr::receivedFindBtn.connect(this, &FindBtn::receivedFindBtn));
}

void FindBtn::receivedFindBtn(int added) {
    num += added;
    refreshUI();
}

bool FindBtn::useHint() {
    GameController* session = controller.get();
    // A refused press returns before the guide is touched, so the guide stays until a hint is
    // really accepted.
    if (!session || !session->canClickFindBtn()) return false;
    auto& settings = Settings::current();
    if (!settings.hasKey(SettingKeys::FindBtnTutor)) {
        settings.set(SettingKeys::FindBtnTutor, 1);
        if (TutorMgr* guide = TutorMgr::Instance()) guide->HideTutor();
    }
    return true;
}

int FindBtn::storedCharges() const {
    return GameDataMgr::Instance().getFindNum();
}

void FindBtn::storeCharges(int charges) const {
    GameDataMgr::Instance().setFindNum(charges);
}
