#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class Node;

// A magnifying glass: inside the disc inscribed in its node's rect it draws another part of the same
// canvas again, zoom times larger, with focus (a screen point) at the disc's centre, over a background.
// Its node's children draw on top (a frame). The source must not hold the loupe.
class Loupe : public Component {
public:
    Handle<Node> source;
    Vec2 focusScreen; // screen pixels, bottom-left origin
    float zoom = 2;   // times what the screen shows there
    Color background{0.1f, 0.1f, 0.12f, 1};
};

} // namespace engine
