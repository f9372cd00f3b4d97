#pragma once
#include "level/ChargeBtn.h"

// The scan hint: sends the scan bar down the screen to highlight up to four items.
class ScanBtn : public ChargeBtn {
protected:
    RewardType ownType() const override { return RewardType::Scan; }
    bool useHint() override;
    int storedCharges() const override;
    void storeCharges(int charges) const override;
};
