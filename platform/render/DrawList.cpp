#include "platform/render/DrawList.h"

#include "platform/render/Texture.h"

#include <cassert>

namespace engine {

DrawList::Command& DrawList::Command::withSource(Rect sourcePixels) {
    source = sourcePixels;
    return *this;
}

DrawList::Command& DrawList::Command::withBlend(BlendMode mode) {
    blend = mode;
    return *this;
}

DrawList::Command& DrawList::Command::withClip(Rect screenPixels) {
    clipped = true;
    clip = screenPixels;
    return *this;
}

DrawList::Command& DrawList::Command::withHorizontalFill(float amount, FillOrigin origin) {
    assert(origin == FillOrigin::Left || origin == FillOrigin::Right);
    fill = FillMethod::Horizontal;
    fillAmount = math::clamp01(amount);
    fillOrigin = origin == FillOrigin::Right ? FillOrigin::Right : FillOrigin::Left;
    return *this;
}

DrawList::Command& DrawList::Command::withVerticalFill(float amount, FillOrigin origin) {
    assert(origin == FillOrigin::Bottom || origin == FillOrigin::Top);
    fill = FillMethod::Vertical;
    fillAmount = math::clamp01(amount);
    fillOrigin = origin == FillOrigin::Top ? FillOrigin::Top : FillOrigin::Bottom;
    return *this;
}

DrawList::Command& DrawList::Command::withRadialFill(float amount, FillOrigin origin, bool clockwise) {
    fill = FillMethod::Radial360;
    fillAmount = math::clamp01(amount);
    fillOrigin = origin;
    fillClockwise = clockwise;
    return *this;
}

DrawList::Command& DrawList::Command::withWindSway(float timeSeconds, float speedRadiansPerSecond,
                                                   float amplitudePixels) {
    material = Material::WindSway;
    swayTimeSeconds = timeSeconds;
    swaySpeed = speedRadiansPerSecond;
    swayAmplitudePixels = amplitudePixels;
    return *this;
}

DrawList::Command& DrawList::Command::withHighlightFlash(float amount) {
    material = Material::HighlightFlash;
    flashAmount = math::clamp01(amount);
    return *this;
}

DrawList::Command& DrawList::Command::withEllipseHole() {
    assert(kind == Kind::Overlay);
    holeShape = HoleShape::Ellipse;
    holeTexture.reset();
    return *this;
}

DrawList::Command& DrawList::Command::withPictureHole(std::shared_ptr<Texture> shape, Rect sourcePixels) {
    assert(kind == Kind::Overlay);
    holeShape = HoleShape::Picture;
    holeTexture = std::move(shape);
    holeSource = sourcePixels;
    return *this;
}

DrawList::Command& DrawList::addQuad(std::shared_ptr<Texture> texture, const Affine2& unitToScreen,
                                     Color color) {
    Command& c = commands_.emplace_back();
    c.texture = std::move(texture);
    c.transform = unitToScreen;
    c.color = color;
    return c;
}

DrawList::Command& DrawList::addSolid(const Affine2& unitToScreen, Color color) {
    return addQuad(nullptr, unitToScreen, color);
}

DrawList::Command& DrawList::addRect(const Rect& screenPixels, Color color) {
    return addQuad(nullptr, rectTransform(screenPixels), color);
}

DrawList::Command& DrawList::addText(std::shared_ptr<Texture> text, const Affine2& unitToScreen,
                                     Color color) {
    return addQuad(std::move(text), unitToScreen, color);
}

DrawList::Command& DrawList::addOverlay(const Rect& outer, const Rect& hole, Color color,
                                        std::shared_ptr<Texture> texture) {
    Command& c = addQuad(std::move(texture), rectTransform(outer), color);
    c.kind = Kind::Overlay;
    c.overlayOuter = outer;
    c.overlayHole = hole;
    return c;
}

} // namespace engine
