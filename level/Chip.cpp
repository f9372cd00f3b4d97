/*
 * Carries a tapped item from the level to its slot in the bar. The tap moves the item onto the
 * level canvas and starts a chain in which each tween's completion begins the next step: pop,
 * settle, fly, arrive. Only on arrival does the slot register the item and the session check for a
 * win. Every callback holds a handle, so the chain simply stops if the item is destroyed midway.
 */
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
#include "platform/ui/Image.h"

#include <algorithm>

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

// Only the centre counts: an item partly off the screen is still visible while its centre lies
// strictly inside.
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
        // Taken before the move to the canvas, so that the item and the burst can be put back at
        // this place.
        const Vec3 world = item.position();
        // Onto the canvas at the same place and on-screen size, so the flight draws above the bars.
        const Vec2 shownSize = item.size() * (item.lossyScale().x / levelCanvas->node().lossyScale().x);
        // A tween still running on the item would overwrite the scale set below.
        Tweens::kill(item);
        item.setParent(&levelCanvas->node(), true);
        item.setLocalScale({1, 1, 1});
        // Size replaces scale: an item of size 100 at world scale 0.5, on a canvas at 0.25, gets
        // size 200 at local scale 1 and looks the same.
        item.setSize(shownSize);
        item.setPosition(world);
        // The sparkles burst over the item.
        if (!collectParticle.empty()) {
            if (Node* burst = Engine::current().instantiate(collectParticle, &levelCanvas->node())) {
                burst->setLocalScale({1, 1, 1});
                burst->setPosition(world);
            }
        }
    }
    if (BottomChip* slot = bottomChip.get()) slot->ScrollToTarget();
    const float side = std::max(item.size().x, item.size().y);
    // A small item grows until its longer side reaches popMinSide, a larger one by popScale. If
    // these were 200 and 1.2, a side of 100 would pop to 2.
    const float popped = side > 0 ? std::max(popScale, popMinSide / side) : popScale;
    Handle<Chip> self(this);
    Tweens::scale(item, {popped, popped, popped}, popSeconds)
        ->setEase(EaseType::OutBack)
        ->onComplete([self, popped] {
            if (self) self->settle(popped);
        });

    // Set during the tap itself, not on arrival, so further taps in the flight are ignored by the
    // check at the top.
    Collected = true;
    if (session) {
        session->HideFocus();
        session->hideEffect(&item);
    }
}

// The local scale at which the item's longer side matches the slot picture's. A picture of 100 at
// world scale 0.5, under a parent at scale 1, shows 50; an item of 200 then needs 0.25. Gives 1
// when there is nothing to measure or a divisor would not be positive.
float Chip::slotScale() const {
    const BottomChip* slot = bottomChip.get();
    const Node* picture = slot && slot->showImg ? &slot->showImg->node() : nullptr;
    const Node* parent = node().parent();
    const float side = std::max(node().size().x, node().size().y);
    if (!picture || !parent || side <= 0 || parent->lossyScale().x <= 0) return 1.0f;
    const float shown =
        std::max(picture->size().x, picture->size().y) * picture->lossyScale().x / parent->lossyScale().x;
    return shown / side;
}

void Chip::settle(float popped) {
    Handle<Chip> self(this);
    const float settled = popped * settleShare;
    Tweens::scale(node(), {settled, settled, settled}, settleSeconds)
        ->setEase(EaseType::Linear)
        ->onComplete([self] {
            if (self) self->flyToSlot();
        });
}

void Chip::flyToSlot() {
    Handle<Chip> self(this);
    BottomChip* slot = bottomChip.get();
    const Vec3 from = node().position();
    // Aimed at where the slot is on each step: the bar may still glide into range, or be dragged.
    Handle<Node> target(slot ? &slot->node() : nullptr);
    Tweens::value(
        0, 1, flySeconds,
        [self, from, target](float t) {
            if (!self) return;
            // Without a slot the item stays where it is, yet the tween still runs out and arrive()
            // follows. The depth is kept from the start.
            Vec3 to = target ? target->position() : from;
            to.z = from.z;
            self->node().setPosition(math::lerp(from, to, t));
        },
        &node())
        ->setEase(EaseType::InOutSine)
        ->onComplete([self] {
            if (self) self->arrive();
        });
    // From its popped size to the slot picture's: large all the way, and the same size as the slot on
    // landing.
    const float landed = slotScale();
    // Shares the duration and easing of the movement, so size and position reach the slot
    // together.
    Tweens::scale(node(), {landed, landed, landed}, flySeconds)->setEase(EaseType::InOutSine);
}

void Chip::arrive() {
    node().setActive(false);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySoundByName(landSound);
    // The slot is told before the win check, so its tick has already started when the session
    // reacts.
    if (BottomChip* slot = bottomChip.get()) slot->collected();
    if (GameController* session = controller.get()) session->CheckWin(&node());
}
