/*
 * Gives furniture a short bounce and buttons a click, then runs the caller's callback. The bounce
 * reports back when its tween ends, the button within the call itself.
 */
#include "content/BaseStaticAnim.h"

#include "content/AudioMgr.h"
#include "core/SettingKeys.h"
#include "platform/core/Node.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"

using namespace engine;

void BaseStaticAnim::FurnitureJelly(Node* target, float _initPos, Callback Complete) {
    // Without a target the method returns and Complete is not called.
    if (!target) return;
    auto sequence = Tweens::sequence();
    // append starts a step and join runs alongside it. From _initPos 1.0 the node rises to 1.2
    // while stretching, then returns to 1.0 and scale 1, 0.4 seconds in all.
    sequence->append(Tweens::moveLocalY(*target, _initPos + 0.2f, 0.2f));
    sequence->join(Tweens::scaleY(*target, 1.1f, 0.2f));
    sequence->join(Tweens::scaleX(*target, 0.9f, 0.2f));
    sequence->append(Tweens::moveLocalY(*target, _initPos, 0.2f));
    sequence->join(Tweens::scaleY(*target, 1.0f, 0.2f));
    sequence->join(Tweens::scaleX(*target, 1.0f, 0.2f));
    sequence->setMotion(Motion::Flourish);
    sequence->onComplete([Complete = std::move(Complete)] {
        if (Complete) Complete();
    });
}

void BaseStaticAnim::ButtonShiny(Node*, const Callback& Complete) {
    // With no stored value the sound counts as off here. Complete runs either way.
    if (Settings::current().get(SettingKeys::Sound_on, 0) > 0)
        if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySoundByName("button_click");
    if (Complete) Complete();
}
