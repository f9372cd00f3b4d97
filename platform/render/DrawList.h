#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

enum class BlendMode : std::uint8_t { Alpha, Additive };

// Per-quad drawing effects, applied at vertex level or as a second pass.
enum class Material : std::uint8_t {
    Default,
    // The top edge moves sideways by sin(time * speed) * amplitude, the bottom edge stays.
    WindSway,
    // The colour is pulled toward white by an amount 0..1 (a white silhouette added on top).
    HighlightFlash,
};

enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };
// Where a fill starts: Left/Right for horizontal, Bottom/Top for vertical, any for radial.
enum class FillOrigin : std::uint8_t { Bottom, Top, Left, Right };

// One frame's drawing, in screen pixels with the origin at the BOTTOM LEFT (y up), executed in order by a
// RenderDevice. Quads are given by a transform that maps the unit square (0,0)-(1,1), y up, onto the
// screen: Affine2 of a pixel rect is {w, 0, 0, h, x, y}; rotation, non-uniform and negative scale (flip)
// compose in. Texture source rects are in texture pixels with the origin at the picture's TOP LEFT, as
// pictures are stored; the unit square's (0,1) corner shows the source rect's top-left texel.
// Reuse one list across frames: clear() keeps the storage.
class DrawList {
public:
    enum class Kind : std::uint8_t { Quad, Overlay };
    // What stays clear inside an overlay's hole rect: all of it, the inscribed ellipse, or the opaque
    // part of a picture stretched over it.
    enum class HoleShape : std::uint8_t { Rect, Ellipse, Picture };

    struct Command {
        Kind kind = Kind::Quad;
        std::shared_ptr<Texture> texture; // null: solid colour
        Rect source;                      // texture pixels; zero size: the whole texture
        Affine2 transform;                // unit square -> screen pixels
        Color color;                      // multiplied in, alpha included
        BlendMode blend = BlendMode::Alpha;
        bool clipped = false;
        Rect clip; // screen pixels; used when clipped
        // A quad (a text too) shows only inside this disc, screen pixels, when discClipped; overlays ignore
        // it.
        bool discClipped = false;
        Vec2 discCentre;
        float discRadius = 0;

        FillMethod fill = FillMethod::None;
        float fillAmount = 1; // 0..1
        FillOrigin fillOrigin = FillOrigin::Left;
        bool fillClockwise = true; // radial only, as seen on screen

        Material material = Material::Default;
        float flashAmount = 0;         // 0..1, HighlightFlash
        float swayTimeSeconds = 0;     // WindSway: game time
        float swaySpeed = 0;           // radians per second
        float swayAmplitudePixels = 0; // along screen x

        Rect overlayOuter; // Overlay: covered area, screen pixels
        Rect overlayHole;  // Overlay: left transparent
        HoleShape holeShape = HoleShape::Rect;
        std::shared_ptr<Texture> holeTexture; // HoleShape::Picture
        Rect holeSource;                      // texture pixels of holeTexture; zero size: the whole texture

        Command& withSource(Rect sourcePixels);
        Command& withBlend(BlendMode mode);
        Command& withClip(Rect screenPixels);
        Command& withDiscClip(Vec2 centrePixels, float radiusPixels);
        // amount 0..1; origin Left or Right.
        Command& withHorizontalFill(float amount, FillOrigin origin = FillOrigin::Left);
        // amount 0..1; origin Bottom or Top.
        Command& withVerticalFill(float amount, FillOrigin origin = FillOrigin::Bottom);
        // Keeps the part swept from the quad's centre, starting at the middle of the origin edge.
        Command& withRadialFill(float amount, FillOrigin origin = FillOrigin::Bottom, bool clockwise = true);
        Command& withWindSway(float timeSeconds, float speedRadiansPerSecond, float amplitudePixels);
        Command& withHighlightFlash(float amount);
        // Overlay: only the ellipse inscribed in the hole rect stays clear, with a soft edge of 1-2 pixels.
        Command& withEllipseHole();
        // Overlay: inside the hole rect the cover keeps (1 - the picture's alpha) of its colour's alpha.
        // The cover's own texture does not reach inside the hole rect; its colour does.
        Command& withPictureHole(std::shared_ptr<Texture> shape, Rect sourcePixels = {});

        // Draws every pixel of the screen rect opaquely, so nothing drawn before it can show.
        bool covers(const Rect& screenPixels) const;
    };

    // The returned command is valid until the next add; use it to chain options.
    Command& addQuad(std::shared_ptr<Texture> texture, const Affine2& unitToScreen,
                     Color color = Color::white());
    Command& addSolid(const Affine2& unitToScreen, Color color);
    Command& addRect(const Rect& screenPixels, Color color);
    // A prepared text texture (TextRenderer renders white; the colour is applied here).
    Command& addText(std::shared_ptr<Texture> text, const Affine2& unitToScreen, Color color);
    // Covers outer except the hole, which stays exactly untouched; texture optional, stretched over outer.
    Command& addOverlay(const Rect& outer, const Rect& hole, Color color,
                        std::shared_ptr<Texture> texture = {});

    // The unit-square transform that places a quad exactly on a pixel rect.
    static Affine2 rectTransform(const Rect& screenPixels) {
        return {screenPixels.width, 0, 0, screenPixels.height, screenPixels.x, screenPixels.y};
    }

    // Drops the commands that a later one covers entirely on a screen of this size; true when the list
    // now starts with such a cover (the screen needs no clearing then). Their pictures stay listed in
    // hiddenTextures, which a device can upload ahead of their showing.
    bool dropCovered(float screenWidth, float screenHeight);
    const std::vector<std::shared_ptr<Texture>>& hiddenTextures() const { return hidden_; }

    void clear() {
        commands_.clear();
        hidden_.clear();
    }
    void reserve(std::size_t count) { commands_.reserve(count); }
    std::size_t size() const { return commands_.size(); }
    bool isEmpty() const { return commands_.empty(); }
    const std::vector<Command>& commands() const { return commands_; }
    // A command already in the list, to add options to it later.
    Command& at(std::size_t index) { return commands_[index]; }

private:
    std::vector<Command> commands_;
    std::vector<std::shared_ptr<Texture>> hidden_;
};

} // namespace engine
