/*
 * Pays the gift when its video completes and hides the button at once; the later redraw announces
 * the granted charges.
 */
#include "level/GiftBtn.h"

#include "content/BaseStaticAnim.h"
#include "core/EventMgr.h"
#include "core/GameDataMgr.h"
#include "platform/core/Node.h"

using namespace engine;

void GiftBtn::start() {
    if (!adsSwitchedOn()) node().setActive(false);
    num = GameDataMgr::Instance().getFindNum();
}

void GiftBtn::Click() {
    BaseStaticAnim::ButtonShiny(&node(), nullptr);
    ShowReward(RewardType::Gift);
}

void GiftBtn::RewardVideoCompleted(RewardType rewardType) {
    VideoBtn::RewardVideoCompleted(rewardType);
    if (rewardType != RewardType::Gift) return;
    num = grantFindHints(RewardType::Gift, granted);
    // Hidden, not destroyed: a GiftPanel holding this node can still call refreshUI on it.
    node().setActive(false);
}

void GiftBtn::refreshUI() {
    EventMgr::receivedFindBtn.raise(granted);
}
