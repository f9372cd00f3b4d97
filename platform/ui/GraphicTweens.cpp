/*
 * Builds tweens for a graphic's colour and an image's fill amount. The getter and setter capture a
 * handle, not a reference, so once the target is gone reads give a default and writes do nothing.
 */
#include "platform/ui/GraphicTweens.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace engine {

Tweens::TweenerPtr GraphicTweens::color(Graphic& graphic, Color to, float duration) {
    Handle<Graphic> h(&graphic);
    return Tweens::color(
        graphic, [h] { return h ? h->color() : Color{}; },
        [h](Color c) {
            if (h) h->setColor(c);
        },
        to, duration);
}

Tweens::TweenerPtr GraphicTweens::fillAmount(Image& image, float to, float duration) {
    Handle<Image> h(&image);
    return Tweens::floatProperty(
        image, [h] { return h ? h->fillAmount() : 0.0f; },
        [h](float v) {
            if (h) h->setFillAmount(v);
        },
        to, duration);
}

} // namespace engine
