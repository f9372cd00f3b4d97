#include "level/Chip.h"

#include "content/AudioMgr.h"
#include "level/BottomChip.h"
#include "level/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"

using namespace engine;

void Chip::Init(GameController* session, bool collect, BottomChip* botChip) {
    controller = session;
    Collected = collect;
    bottomChip = botChip;
    rect = &node();
}

Vec2 Chip::screenCentre() const {
    const Node& n = node();
    Canvas* canvas = Canvas::of(n);
    Vec2 world = n.transformPoint(n.rect().center());
    return canvas ? canvas->worldToScreen(world) : world;
}

bool Chip::CheckVisible() const {
    Vec2 p = screenCentre();
    return p.x > 0 && p.x < float(Screen::width()) && p.y > 0 && p.y < float(Screen::height());
}

void Chip::OnClick() {
    if (Collected) return;
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySoundByName("find");
    Log::info("Chip", "Collect: " + node().name());

    GameController* session = controller.get();
    Canvas* levelCanvas = session ? session->canvas.get() : nullptr;
    Node& item = node();
    if (levelCanvas) {
        const Vec3 world = item.position();
        if (!collectParticle.empty()) {
            if (Node* burst = Engine::current().instantiate(collectParticle, &levelCanvas->node())) {
                burst->setLocalScale({1, 1, 1});
                burst->setPosition(world);
            }
        }
        // Onto the canvas at the same place and on-screen size, so the flight draws above the bars.
        const Vec2 shownSize = item.size() * (item.lossyScale().x / levelCanvas->node().lossyScale().x);
        Tweens::kill(item);
        item.setParent(&levelCanvas->node(), true);
        item.setLocalScale({1, 1, 1});
        item.setSize(shownSize);
        item.setPosition(world);
    }
    if (BottomChip* slot = bottomChip.get()) slot->ScrollToTarget();
    Handle<Chip> self(this);
    Tweens::scale(item, {popScale, popScale, popScale}, popSeconds)->onComplete([self] {
        if (self) self->settle();
    });

    Collected = true;
    if (session) {
        session->HideFocus();
        session->hideEffect(&item);
    }
}

void Chip::settle() {
    Handle<Chip> self(this);
    Tweens::scale(node(), {settleScale, settleScale, settleScale}, settleSeconds)
        ->setEase(EaseType::Linear)
        ->onComplete([self] {
            if (self) self->flyToSlot();
        });
}

void Chip::flyToSlot() {
    Handle<Chip> self(this);
    BottomChip* slot = bottomChip.get();
    Vec3 target = slot ? slot->node().position() : node().position();
    target.z = node().position().z;
    Tweens::move(node(), target, flySeconds)->onComplete([self] {
        if (self) self->arrive();
    });
    Tweens::scale(node(), {arriveScale, arriveScale, arriveScale}, shrinkSeconds)->setEase(EaseType::InCirc);
}

void Chip::arrive() {
    node().setActive(false);
    if (BottomChip* slot = bottomChip.get()) slot->collected();
    if (GameController* session = controller.get()) session->CheckWin(&node());
}
