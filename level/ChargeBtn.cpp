/*
 * Spends and refills the charges of a hint button. A press on an empty stock asks for a reward
 * video; otherwise the subclass runs its hint, and the new count is stored and shown. The subclass
 * supplies the hint, the reward type and the storage.
 */
#include "level/ChargeBtn.h"

#include "content/BaseStaticAnim.h"
#include "core/SAUtil.h"
#include "core/TGAEvent.h"
#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

#include <string>

using namespace engine;

void ChargeBtn::start() {
    num = adsSwitchedOn() ? storedCharges() : unlimited;
    refreshUI();
}

void ChargeBtn::Click() {
    BaseStaticAnim::ButtonShiny(&node(), nullptr);
    if (num <= 0) {
        ShowReward(ownType());
        return;
    }
    // The charge is taken only after the hint has run, so a press with nothing to do costs nothing
    // and sends no event.
    if (!useHint()) return;
    num -= 1;
    // "scan" or "hint": the reward position names are the hints' names too.
    const std::string hint = getRewaredPos(ownType());
    OrbSDK::PropertyMap properties;
    properties["type"] = hint;
    TGAEvent::TrackEvent("item_use", properties);
    TGAEvent::TrackUserCumulativeProperty("use_" + hint, 1);
    storeCharges(num);
    refreshUI();
}

void ChargeBtn::refreshUI() {
    Node* badge = AdImage.get();
    if (num <= 0) {
        // The label keeps its last text under the badge.
        if (badge) badge->setActive(true);
    } else {
        if (badge) badge->setActive(false);
        if (Text* label = count.get()) label->setText(std::to_string(num));
    }
    Tweens::kill(node());
    node().setLocalScale({popFrom, popFrom, popFrom});
    SAUtil::DoScale(&node(), {1, 1, 1}, popSeconds, nullptr, EaseType::OutBack);
}

void ChargeBtn::RewardVideoCompleted(RewardType rewardType) {
    VideoBtn::RewardVideoCompleted(rewardType);
    // A completion for another reward type must not add a charge here.
    if (rewardType != ownType()) return;
    showRewardPanel(ownType(), 1);
    num += 1;
    storeCharges(num);
}
