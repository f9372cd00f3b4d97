#pragma once
#include "level/ChargeBtn.h"

// The scan hint: sends the scan bar down the screen to highlight up to four items.
class ScanBtn : public ChargeBtn {
public:
    void Click();

protected:
    RewardType ownType() const override { return RewardType::Scan; }
    int storedCharges() const override;
    void storeCharges(int charges) const override;
};
