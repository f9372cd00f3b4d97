#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace engine {

class Sprite;

// A sprite in the world, drawn by every camera whose culling mask holds the node's layer, in
// ascending sorting order (ties in hierarchy order).
class SpriteRenderer : public Component {
public:
    enum class Material { Default, WindSway, HighlightFlash };

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false, flipY = false;
    int sortingOrder = 0;
    Material material = Material::Default;
    float flashAmount = 0;       // HighlightFlash: 0..1 toward white
    float swaySpeed = 2.0f;      // WindSway: radians per second
    float swayAmplitude = 0.05f; // WindSway: world units at the top edge

    // World-space bounds of the drawn sprite (axis-aligned); empty without a sprite.
    Rect worldBounds() const;
};

} // namespace engine
