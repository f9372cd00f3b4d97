/*
 * Each update either moves the loupe with the finger it already follows or looks for a finger held
 * still on the map long enough to start. The pointer id in held_ decides which: startHold sets it
 * and claims the pointer, follow looks that pointer up again each time, and hide resets the id and
 * switches the loupe node off.
 */
#include "level/Magnifier.h"

#include "core/ComfortSettings.h"
#include "level/GameController.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Loupe.h"

#include <algorithm>

using namespace engine;

namespace {

// Screen pixels per canvas unit of the frame the loupe is placed in, and the frame's half size.
float pixelsPerUnit(const Node& frame) {
    const float w = frame.size().x;
    return w > 0 ? float(Screen::width()) / w : 1.0f;
}

} // namespace

Vec2 Magnifier::placeFor(Vec2 finger, Vec2 half) {
    const float r = diameter / 2;
    Vec2 centre{finger.x, finger.y + gapAboveFinger + r};
    // With half.y 960 and a finger at (100, 700), the centre would be at y 1010 and its rim at
    // 1240, so the loupe goes to (-210, 730) instead.
    if (centre.y + r > half.y) {
        // No room above: level with the top edge and beside the finger, on the side with more room.
        centre.y = half.y - r;
        const float aside = r + gapAboveFinger;
        centre.x = finger.x > 0 ? finger.x - aside : finger.x + aside;
    }
    // std::clamp needs its bounds in order, so in a frame narrower than the loupe both become the
    // left one.
    centre.x = std::clamp(centre.x, -half.x + r, std::max(-half.x + r, half.x - r));
    centre.y = std::max(centre.y, -half.y + r);
    return centre;
}

void Magnifier::update() {
    if (showing()) {
        follow();
        return;
    }
    startHold();
}

void Magnifier::onDisable() {
    hide();
}

void Magnifier::startHold() {
    if (!ComfortSettings::isOn(ComfortSettings::Option::Magnifier)) return;
    const GameController* session = controller.get();
    const Node* map = mapView.get();
    if (!session || !session->isPlayable() || !map || !loupe) return;
    // One finger only: two are a pinch.
    const auto& pointers = Input::pointers();
    if (pointers.size() != 1) return;
    const Input::Pointer& p = pointers.front();
    if (p.simulated || p.claimed || Time::time() - p.pressTime < holdSeconds) return;
    const float still = Input::dragThresholdCentimetres * Input::pixelsPerCentimetre();
    if ((p.position - p.pressPosition).length() > still) return;
    const Node* hit = p.uiHit.get();
    if (!hit || (hit != map && !hit->isChildOf(map))) return;
    held_ = p.id;
    Input::claimPointer(p.id);
    loupe->setActive(true);
    loupe->setAsLastSibling();
    // Placed at once, so the loupe does not wait for the next update at its last position.
    follow();
}

void Magnifier::follow() {
    const Input::Pointer* p = Input::pointer(held_);
    Node* glass = loupe.get();
    Node* frame = glass ? glass->parent() : nullptr;
    // A pointer that is gone ends the hold, and so does turning the switch off during it.
    if (!p || !frame || !ComfortSettings::isOn(ComfortSettings::Option::Magnifier)) {
        hide();
        return;
    }
    const float s = pixelsPerUnit(*frame);
    const Vec2 screenHalf = Vec2{float(Screen::width()), float(Screen::height())} / 2;
    const Vec2 finger = (p->position - screenHalf) / s;
    glass->setSize({diameter, diameter});
    glass->setAnchoredPosition(placeFor(finger, frame->size() / 2));
    if (auto* lens = glass->getComponent<Loupe>()) {
        lens->focusScreen = p->position;
        lens->zoom = zoom;
    }
}

void Magnifier::hide() {
    held_ = none;
    if (Node* glass = loupe.get()) glass->setActive(false);
}
