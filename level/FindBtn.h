#pragma once
#include "level/ChargeBtn.h"

// The find hint: brings the earliest remaining item into view under the spotlight. Also takes the
// charges that the dynamic and gift buttons grant (EventMgr::receivedFindBtn).
class FindBtn : public ChargeBtn {
public:
    void receivedFindBtn(int added);

protected:
    void start() override;
    RewardType ownType() const override { return RewardType::Seek; }
    // Also ends the find button's guide the first time.
    bool useHint() override;
    int storedCharges() const override;
    void storeCharges(int charges) const override;
};
