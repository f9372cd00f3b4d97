#include "level/UpgradeUI.h"

#include "characters/BaseTools.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Canvas.h"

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
    // Pixels from the screen's centre, in the units of the canvas the indicator lies on (its parent is
    // centred on the screen), with the ring half its height above the finger.
    const Vec2 p = Input::primaryPointerPosition();
    const Canvas* canvas = Canvas::of(*indicator);
    const float pixelsPerUnit = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    indicator->setLocalPosition(
        {(p.x - float(Screen::width()) / 2) / pixelsPerUnit,
         (p.y - float(Screen::height()) / 2) / pixelsPerUnit + indicator->size().y / 2, 0});
    if (!anim) return;
    if (!anim->isValid() && !anim->dataPath.empty()) anim->initialize(std::string(anim->dataPath));
    if (anim->currentAnimationName() != clipName) anim->state().setAnimation(0, clipName, false);
    stopAt_ = Time::time() + anim->animationDuration(clipName);
}
