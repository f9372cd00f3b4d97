#pragma once
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextRenderer.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Component;
class Drawable;
class Loupe;
class Node;
class ParticleBurst;
class RenderDevice;
class SpriteRenderer;
class Text;
class Texture;

// Turns the loaded scenes into one draw list per frame: for each camera in depth order its world
// sprites (by sorting order, ties in hierarchy order) and then the canvases it renders; overlay
// canvases last, by sorting order. Inside a canvas, graphics draw in hierarchy order.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();

    // Builds the draw list for the current screen size, without what a later opaque full-screen draw
    // covers (a scene under a level, anything under an opaque full-screen panel).
    void build(double timeSeconds);
    // Builds and draws the frame on the device (beginFrame and execute; the caller ends the frame).
    void render(RenderDevice& device, double timeSeconds);
    const DrawList& drawList() const { return list_; }
    TextRenderer& textRenderer() { return text_; }
    Color clearColor() const { return clearColor_; }
    // The list starts with an opaque full-screen draw: the frame needs no clearing.
    bool coversScreen() const { return coversScreen_; }

private:
    void drawWorld(Camera& camera, double time);
    void drawCanvas(Canvas& canvas, const Affine2& worldToScreen, double time);
    void drawUiNode(Node& node, const Affine2& worldToScreen, float alpha, std::optional<Rect> clip,
                    double time);
    void drawParticles(const ParticleBurst& burst, const Affine2& parentToScreen, float alpha,
                       std::optional<Rect> clip);
    // The size a label draws at: its own, or under a larger text scale the largest up to the scaled one
    // at which it still fits its rect (widthPixels x heightPixels); remembered on the label until it or
    // the rect changes.
    int fittedPixelSize(Text& text, TextStyle style, float widthPixels, float heightPixels, float sy);
    // The loupe's source again, magnified, inside the disc inscribed in bounds (screen pixels).
    void drawLoupe(const Loupe& loupe, const Rect& bounds, const Affine2& worldToScreen, float alpha,
                   std::optional<Rect> clip, double time);
    void collect(Node& node);
    const std::shared_ptr<Texture>& dotTexture();

    DrawList list_;
    TextRenderer text_;
    Color clearColor_{0.1f, 0.1f, 0.12f, 1};
    bool coversScreen_ = false;
    bool drawingLoupe_ = false;
    std::vector<SpriteRenderer*> sprites_;
    struct WorldDrawable {
        Drawable* drawable;
        Component* component;
    };
    std::vector<WorldDrawable> drawables_;
    std::vector<ParticleBurst*> worldBursts_;
    std::vector<Canvas*> canvases_;
    std::shared_ptr<Texture> dot_;
};

} // namespace engine
