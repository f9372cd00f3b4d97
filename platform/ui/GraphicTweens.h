#pragma once
#include "platform/core/Math.h"
#include "platform/tween/Tweens.h"

namespace engine {

class Graphic;
class Image;

// Tweens of UI graphics, targeting the graphic (so Tweens::kill(graphic) stops them).
class GraphicTweens {
public:
    static Tweens::TweenerPtr color(Graphic& graphic, Color to, float duration);
    static Tweens::TweenerPtr fillAmount(Image& image, float to, float duration);
};

} // namespace engine
