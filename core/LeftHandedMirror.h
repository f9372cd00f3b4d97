#pragma once
#include "core/ComfortFollower.h"

// Puts its node on the other side of its parent while the left-handed layout is on: the anchors and
// the pivot mirror about the parent's vertical centre line and the anchored x changes sign, so a
// button held under the right thumb moves under the left one. Follows the switch at once.
class LeftHandedMirror : public ComfortFollower {
public:
    // Whether the node is mirrored now.
    bool mirrored() const { return mirrored_; }
    // +1 while on the side it was built for, -1 while mirrored: what an anchored x (a slide's start or
    // end) is multiplied by.
    float side() const { return mirrored_ ? -1.0f : 1.0f; }

protected:
    void follow() override;

private:
    bool mirrored_ = false;
};
