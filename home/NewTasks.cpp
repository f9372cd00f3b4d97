/*
 * Fills in a new-task card and plays its whole life as one tween sequence: in, settle, hold, out,
 * destroy. Init sets all of it up, so a started card needs no further call.
 */
#include "home/NewTasks.h"

#include "content/LanaguageManager.h"
#include "platform/core/Node.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/Text.h"

using namespace engine;

void NewTasks::Init(const TaskEventArgs& e) {
    if (Text* title = titleText.get()) title->setText(LanaguageManager::Localize("UI_newtask_title"));
    if (Image* icon = taskIcon.get()) icon->setSprite(SpriteCache::load("TaskIcon/" + e.taskIconName));
    Node* card = rt ? rt.get() : &node();
    // Stops tweens still running on the card, so that a repeated Init does not leave two sequences
    // moving it.
    Tweens::kill(*card);
    card->setAnchoredPosition(starRectPos);
    card->setLocalEulerAngles({0, 0, 0});

    Handle<Node> self(card);
    auto settleTilt = Tweens::rotateLocal(*card, {0, 0, settleTiltDegrees}, settleSeconds);
    // The upright turn runs outside the sequence, from 0.5 s to 0.8 s after Init, within the hold
    // that lasts until 1.5 s.
    settleTilt->onComplete([self] {
        if (self) Tweens::rotateLocal(*self, {0, 0, 0}, uprightSeconds);
    });
    auto out = Tweens::anchorPos(*card, starRectPos, outSeconds);
    out->onComplete([self] {
        if (self) self->destroy();
    });
    auto swing = Tweens::sequence();
    swing->append(Tweens::anchorPos(*card, midRectPos, inSeconds));
    swing->join(Tweens::rotateLocal(*card, {0, 0, inTiltDegrees}, inSeconds));
    swing->append(Tweens::anchorPos(*card, endRectPos, settleSeconds));
    swing->join(settleTilt);
    swing->appendInterval(holdSeconds);
    swing->append(out);
    swing->join(Tweens::rotateLocal(*card, {0, 0, inTiltDegrees}, outSeconds));
}
