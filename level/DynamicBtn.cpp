/*
 * Slides a hint button in when a prompt arrives through EventMgr and sends it back from update
 * once the prompts stop. A completed video of its own reward type is turned into find hints, and
 * refreshUI passes the grant on to whoever listens to receivedFindBtn.
 */
#include "level/DynamicBtn.h"

#include "content/BaseStaticAnim.h"
#include "core/EventMgr.h"
#include "core/GameDataMgr.h"
#include "core/SAUtil.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

using namespace engine;

void DynamicBtn::start() {
    node().setActive(adsSwitchedOn());
    num = GameDataMgr::Instance().getFindNum();
    showed = false;
    keepConnection(EventMgr::ShowDynamicAd.connect(this, &DynamicBtn::ShowDynamic));
}

void DynamicBtn::ShowDynamic() {
    if (!showed) {
        showed = true;
        SAUtil::MovePos(&node(), hiddenPos, shownPos, inSeconds, nullptr);
    }
    // Repeated prompts restart the wait without replaying the slide: prompts at 0 s and 3 s send
    // the button away at 8 s.
    showedTime = float(Time::time());
}

void DynamicBtn::update() {
    if (!showed || float(Time::time()) - showedTime < stayingSeconds) return;
    showed = false;
    SAUtil::MovePos(&node(), shownPos, hiddenPos, outSeconds, nullptr);
}

void DynamicBtn::Click() {
    BaseStaticAnim::ButtonShiny(&node(), nullptr);
    ShowReward(RewardType::Dynamic);
}

void DynamicBtn::RewardVideoCompleted(RewardType rewardType) {
    VideoBtn::RewardVideoCompleted(rewardType);
    if (rewardType != RewardType::Dynamic) return;
    num = grantFindHints(RewardType::Dynamic, granted);
}

void DynamicBtn::refreshUI() {
    EventMgr::receivedFindBtn.raise(granted);
}
