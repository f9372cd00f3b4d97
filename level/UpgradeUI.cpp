#include "level/UpgradeUI.h"

#include "home/BaseTools.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/skeleton/SkeletonGraphic.h"

#include <string>

using namespace engine;

void UpgradeUI::update() {
    Node* indicator = upgradeAnim.get();
    if (!indicator) return;
    BaseTools* tools = BaseTools::Instance();
    const bool holding = tools && tools->showUpgradeState;
    indicator->setActive(holding);
    auto* anim = indicator->getComponent<SkeletonGraphic>();
    if (!holding) {
        // The clip's wait has run out: stop it, so the next press starts it from the beginning.
        if (anim && Time::time() >= stopAt_) anim->state().clearTracks();
        return;
    }
    const Vec2 p = Input::primaryPointerPosition();
    indicator->setLocalPosition({p.x - float(Screen::width()) / 2,
                                 p.y - float(Screen::height()) / 2 + indicator->size().y / 2, 0});
    if (!anim) return;
    if (!anim->isValid() && !anim->dataPath.empty()) anim->initialize(std::string(anim->dataPath));
    if (anim->currentAnimationName() != clipName) anim->state().setAnimation(0, clipName, false);
    stopAt_ = Time::time() + anim->animationDuration(clipName);
}
