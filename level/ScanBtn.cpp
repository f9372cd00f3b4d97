/*
 * Keeps the scan charges in GameDataMgr and leaves the hint to the level's controller; without a
 * controller useHint fails.
 */
#include "level/ScanBtn.h"

#include "core/GameDataMgr.h"
#include "level/GameController.h"

bool ScanBtn::useHint() {
    GameController* session = controller.get();
    return session && session->canClickScanBtn();
}

int ScanBtn::storedCharges() const {
    return GameDataMgr::Instance().getScanNum();
}

void ScanBtn::storeCharges(int charges) const {
    GameDataMgr::Instance().setScanNum(charges);
}
