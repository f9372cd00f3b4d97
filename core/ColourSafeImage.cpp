/*
 * Switches an image between its plain and colour-safe looks. follow() does the work and skips it
 * when the wanted look is already on; refresh() clears that memory so that changed sprites or
 * tints are applied.
 */
#include "core/ColourSafeImage.h"

#include "core/ComfortSettings.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteCache.h"

using namespace engine;

void ColourSafeImage::refresh() {
    applied_ = false;
    if (isActiveAndEnabled()) follow();
}

void ColourSafeImage::follow() {
    const bool safe = ComfortSettings::isOn(ComfortSettings::Option::ColourSafe);
    if (applied_ && safe == showingSafe_) return;
    auto* image = node().getComponent<Image>();
    // Leaves applied_ false, so the next follow() tries again once there is an Image.
    if (!image) return;
    applied_ = true;
    showingSafe_ = safe;
    const std::string& path = safe ? safeSprite : plainSprite;
    // An empty path keeps the sprite the image already has, and only the tint changes.
    if (!path.empty()) image->setSprite(SpriteCache::load(path));
    // The hue of the look, at the alpha a fade has reached.
    image->setColor((safe ? safeColor : plainColor).withAlpha(image->color().a));
    for (const auto& n : safeOnly)
        if (n) n->setActive(safe);
}
