/*
 * Compares the left-handed option with the remembered state and, only on a change, flips the
 * node's horizontal layout; a second flip undoes the first.
 */
#include "core/LeftHandedMirror.h"

#include "core/ComfortSettings.h"
#include "platform/core/Node.h"

using namespace engine;

void LeftHandedMirror::follow() {
    const bool left = ComfortSettings::isOn(ComfortSettings::Option::LeftHanded);
    if (left == mirrored_) return;
    mirrored_ = left;
    Node& n = node();
    const Vec2 lo = n.anchorMin(), hi = n.anchorMax();
    // lo and hi trade places so that min stays below max: 0.7 to 0.9 becomes 0.1 to 0.3.
    n.setAnchors({1 - hi.x, lo.y}, {1 - lo.x, hi.y});
    n.setPivot({1 - n.pivot().x, n.pivot().y});
    n.setAnchoredPosition({-n.anchoredPosition().x, n.anchoredPosition().y});
}
