/*
 * Builds a frame's command list and trims it before a device runs it. Quads, solids, texts and
 * overlays are appended through addQuad, which hands back the new command so that the with
 * functions can chain options onto it. Those functions just store values, clamping amounts as they
 * go. dropCovered belongs after the list is built, because it judges finished commands and moves
 * the ones it keeps to new indices.
 */
#include "platform/render/DrawList.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <cassert>

#include <cmath>

namespace engine {

// A false answer means "not proven": it costs some needless drawing, while a wrong true would
// remove pictures that still show. A highlight flash passes, as it leaves the quad's alpha alone.
bool DrawList::Command::covers(const Rect& screen) const {
    if (kind != Kind::Quad || blend != BlendMode::Alpha || fill == FillMethod::Radial360 ||
        material == Material::WindSway || discClipped)
        return false;
    if (fill != FillMethod::None && fillAmount < 1) return false;
    // Alpha below the last byte step blends.
    if (color.a < 254.5f / 255.0f) return false;
    if (texture && !texture->isOpaque()) return false;
    // A quarter turn can also fill a pixel rect, but its b and c are not zero, so it counts as not
    // covering.
    if (transform.b != 0 || transform.c != 0) return false;
    // Edges are rounded to whole pixels as the device draws them.
    float x0 = std::round(std::min(transform.tx, transform.tx + transform.a));
    // The min and max handle flipped quads: tx 800 with a -800 spans 0 to 800.
    float x1 = std::round(std::max(transform.tx, transform.tx + transform.a));
    float y0 = std::round(std::min(transform.ty, transform.ty + transform.d));
    float y1 = std::round(std::max(transform.ty, transform.ty + transform.d));
    auto contains = [&screen](float left, float bottom, float right, float top) {
        return left <= screen.x && bottom <= screen.y && right >= screen.xMax() && top >= screen.yMax();
    };
    if (!contains(x0, y0, x1, y1)) return false;
    return !clipped ||
           contains(std::round(clip.x), std::round(clip.y), std::round(clip.xMax()), std::round(clip.yMax()));
}

// Searches from the end, so the topmost cover wins and the longest run of commands goes. The cover
// itself stays and becomes command 0.
bool DrawList::dropCovered(float screenWidth, float screenHeight) {
    const Rect screen{0, 0, screenWidth, screenHeight};
    for (std::size_t i = commands_.size(); i-- > 0;) {
        if (!commands_[i].covers(screen)) continue;
        // Just neighbouring repeats are skipped: pictures A, A, B, A are listed as A, B, A. The
        // list shares ownership, so the pictures outlive their erased commands until clear().
        for (std::size_t k = 0; k < i; ++k)
            if (commands_[k].texture && (hidden_.empty() || hidden_.back() != commands_[k].texture))
                hidden_.push_back(commands_[k].texture);
        // References from the add functions and indices meant for at() no longer fit after this.
        commands_.erase(commands_.begin(), commands_.begin() + std::ptrdiff_t(i));
        return true;
    }
    return false;
}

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

DrawList::Command& DrawList::Command::withDiscClip(Vec2 centrePixels, float radiusPixels) {
    discClipped = true;
    discCentre = centrePixels;
    discRadius = std::max(0.0f, radiusPixels);
    return *this;
}

// Without asserts, an origin other than Right falls back to Left. A command holds one fill, so a
// later fill call replaces this one.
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

// A command has one material: a later withHighlightFlash replaces the sway, whose values then stay
// unread.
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

// Letting go of the picture keeps an earlier withPictureHole from holding its texture for nothing.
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

// A null text is drawn as a solid quad, just as in addQuad, so callers with nothing to show should
// not add it.
DrawList::Command& DrawList::addText(std::shared_ptr<Texture> text, const Affine2& unitToScreen,
                                     Color color) {
    return addQuad(std::move(text), unitToScreen, color);
}

// The device places the cover by overlayOuter and overlayHole. The transform is filled in as well,
// but changing it later does not move the cover.
DrawList::Command& DrawList::addOverlay(const Rect& outer, const Rect& hole, Color color,
                                        std::shared_ptr<Texture> texture) {
    Command& c = addQuad(std::move(texture), rectTransform(outer), color);
    c.kind = Kind::Overlay;
    c.overlayOuter = outer;
    c.overlayHole = hole;
    return c;
}

} // namespace engine
