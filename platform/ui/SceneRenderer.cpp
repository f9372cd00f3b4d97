/*
 * Turns the active scenes into one draw list per frame and hands it to the render device. render()
 * calls build(), which collects sprites, drawables, bursts and canvases from the node trees, then
 * draws for each camera the world and that camera's canvases, next the canvases of switched-off
 * cameras and last the overlays. All drawing appends to the shared list_, so the order of calls is
 * the order of painting. The collected raw pointers are cleared and refilled on each build.
 */
#include "platform/ui/SceneRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Drawable.h"
#include "platform/ui/HoleOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loupe.h"
#include "platform/ui/ParticleBurst.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// What the renderer does with a component, found by its type once and kept on it.
enum class DrawKind : std::uint8_t {
    Unknown, // not looked at yet
    Other,
    Canvas,
    CanvasGroup,
    RectMask,
    Sprite,
    Image,
    RawImage,
    Text,
    HoleOverlay,
    Loupe,
    Burst,
    Drawable,
};

// The first match wins, so the order matters for a component of several types: an Image that also
// implements Drawable counts as an Image and its draw() is not called.
DrawKind lookUpKind(Component* c) {
    if (dynamic_cast<Canvas*>(c)) return DrawKind::Canvas;
    if (dynamic_cast<CanvasGroup*>(c)) return DrawKind::CanvasGroup;
    if (dynamic_cast<RectMask*>(c)) return DrawKind::RectMask;
    if (dynamic_cast<SpriteRenderer*>(c)) return DrawKind::Sprite;
    if (dynamic_cast<Image*>(c)) return DrawKind::Image;
    if (dynamic_cast<RawImage*>(c)) return DrawKind::RawImage;
    if (dynamic_cast<Text*>(c)) return DrawKind::Text;
    if (dynamic_cast<HoleOverlay*>(c)) return DrawKind::HoleOverlay;
    if (dynamic_cast<Loupe*>(c)) return DrawKind::Loupe;
    if (dynamic_cast<ParticleBurst*>(c)) return DrawKind::Burst;
    if (dynamic_cast<Drawable*>(c)) return DrawKind::Drawable;
    return DrawKind::Other;
}

// The chain of casts runs once per component; the result, Other included, is kept in a byte on the
// component and read from there afterwards. The static_casts in the drawing code rely on it.
DrawKind kindOf(Component* c) {
    std::uint8_t& kept = c->drawKind();
    if (kept == std::uint8_t(DrawKind::Unknown)) kept = std::uint8_t(lookUpKind(c));
    return DrawKind(kept);
}

// The same mapping as Camera::worldToScreenPoint(), as a matrix. With 100 pixels per unit, a 1000
// pixel wide screen and the camera at x = 2, world x = 3 lands on 300 + 500 - 200 = 600.
Affine2 cameraMatrix(const Camera& camera) {
    float ppu = camera.pixelsPerUnit();
    Vec3 c = camera.node().position();
    return {ppu, 0, 0, ppu, float(Screen::width()) / 2 - c.x * ppu, float(Screen::height()) / 2 - c.y * ppu};
}

// Maps the unit square onto r: (0, 0) goes to its minimum corner and (1, 1) to its maximum.
Affine2 unitRect(const Rect& r) {
    return {r.width, 0, 0, r.height, r.x, r.y};
}

// Axis-aligned screen bounds of a local rect.
Rect screenBounds(const Affine2& m, const Rect& r) {
    // All four corners are needed, because under rotation any of them can be the extreme one.
    Vec2 p[4] = {m.apply(r.min()), m.apply({r.xMax(), r.y}), m.apply({r.x, r.yMax()}), m.apply(r.max())};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rects that do not overlap give an empty one: x ranges 0..10 and 20..30 yield 10 - 20 = -10,
    // raised to width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Sprite rects count from the picture's bottom left; the draw list's from its top left.
Rect sourceRect(const Sprite& s) {
    Rect r = s.rect();
    // In a texture 256 high, a rect at y = 0 with height 64 starts 256 - 0 - 64 = 192 from the
    // top. Without a texture the rect's own height stands in.
    float h = s.texture() ? float(s.texture()->height()) : r.height;
    return {r.x, h - r.y - r.height, r.width, r.height};
}

FillOrigin toDrawOrigin(Image::FillOrigin o) {
    switch (o) {
    case Image::FillOrigin::Left:
        return FillOrigin::Left;
    case Image::FillOrigin::Right:
        return FillOrigin::Right;
    case Image::FillOrigin::Bottom:
        return FillOrigin::Bottom;
    case Image::FillOrigin::Top:
        return FillOrigin::Top;
    }
    return FillOrigin::Left;
}

HorizontalAlign horizontalOf(Text::Align a) {
    switch (a) {
    case Text::Align::UpperLeft:
    case Text::Align::MiddleLeft:
    case Text::Align::LowerLeft:
        return HorizontalAlign::Left;
    case Text::Align::UpperRight:
    case Text::Align::MiddleRight:
    case Text::Align::LowerRight:
        return HorizontalAlign::Right;
    default:
        return HorizontalAlign::Centre;
    }
}

int rowOf(Text::Align a) {
    // Relies on Text::Align listing its values row by row, three to a row; reordering the enum
    // would break this.
    return int(a) / 3;
} // 0 upper, 1 middle, 2 lower

void applyClip(DrawList::Command& c, const std::optional<Rect>& clip) {
    if (clip) c.withClip(*clip);
}

} // namespace

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

// Builds the picture for bursts without a sprite on first use and keeps it: a white dot that fades
// from the centre to the edge.
const std::shared_ptr<Texture>& SceneRenderer::dotTexture() {
    if (!dot_) {
        const int n = 32;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            auto* px = static_cast<Uint32*>(s->pixels);
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    // Pixel centres mapped to -1..1, so the dot is symmetric: x = 0 gives 0.5 / 32
                    // * 2 - 1 = -0.96875.
                    float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
                    float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                    // Squaring steepens the fade near the centre: halfway out a is 0.5 and the
                    // alpha byte 0.25 * 255 = 63. The pitch is in bytes, hence the division by 4
                    // to step in pixels.
                    px[y * (s->pitch / 4) + x] = (Uint32(a * a * 255.0f) << 24) | 0x00FFFFFFu;
                }
        }
        dot_ = Texture::adoptSurface(s);
    }
    return dot_;
}

// Walks parents before children, so the lists come out in hierarchy order, which the stable sorts
// keep for equal sorting orders.
void SceneRenderer::collect(Node& node) {
    if (!node.activeInHierarchy()) return;
    // Looks for a canvas before collecting anything, so that no sprite on the canvas node or below
    // it also draws in the world. A canvas nested in another is not listed and draws as part of
    // the outer one. If the canvas is disabled, the walk goes on as for a world node.
    for (auto& c : node.components()) {
        if (!c->enabled() || c->isPendingDestroy()) continue;
        if (kindOf(c.get()) == DrawKind::Canvas) {
            canvases_.push_back(static_cast<Canvas*>(c.get()));
            return; // the canvas draws its own subtree
        }
    }
    for (auto& c : node.components()) {
        if (!c->enabled()) continue;
        switch (kindOf(c.get())) {
        case DrawKind::Sprite:
            sprites_.push_back(static_cast<SpriteRenderer*>(c.get()));
            break;
        case DrawKind::Burst:
            worldBursts_.push_back(static_cast<ParticleBurst*>(c.get()));
            break;
        case DrawKind::Drawable:
            // Drawable is not derived from Component, so this needs a dynamic_cast; the component
            // is kept beside it to reach the node.
            drawables_.push_back({dynamic_cast<Drawable*>(c.get()), c.get()});
            break;
        default:
            break;
        }
    }
    for (auto& child : node.children())
        collect(*child);
}

void SceneRenderer::build(double time) {
    list_.clear();
    sprites_.clear();
    drawables_.clear();
    worldBursts_.clear();
    canvases_.clear();
    for (Scene* scene : Engine::current().scenes())
        collect(scene->root());
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    auto cameras = Camera::all();
    // The frame is cleared with one colour, taken from the camera of lowest depth.
    clearColor_ = cameras.empty() ? Color{0.1f, 0.1f, 0.12f, 1} : cameras.front()->backgroundColor;
    for (Camera* camera : cameras) {
        drawWorld(*camera, time);
        Affine2 m = cameraMatrix(*camera);
        for (Canvas* canvas : canvases_)
            if (canvas->mode == Canvas::Mode::Camera && canvas->camera == camera)
                drawCanvas(*canvas, m, time);
    }
    // Another camera may show the world meanwhile: the screens on a switched-off camera stay on screen.
    for (Canvas* canvas : canvases_)
        if (canvas->cameraSwitchedOff(cameras)) drawCanvas(*canvas, cameraMatrix(*canvas->camera), time);
    // Canvases in Camera mode whose camera is gone join the overlays, with the identity matrix
    // that suits the pixel placement layout() gives them. The three passes exclude each other, so
    // no canvas draws twice.
    for (Canvas* canvas : canvases_)
        if (canvas->mode == Canvas::Mode::Overlay || !canvas->camera) drawCanvas(*canvas, Affine2{}, time);
    // Has to follow all drawing, as it works on the finished list; render() uses the result when
    // it begins the frame.
    coversScreen_ = list_.dropCovered(float(Screen::width()), float(Screen::height()));
}

void SceneRenderer::render(RenderDevice& device, double time) {
    // Must come first: it fills list_, clearColor_ and coversScreen_, which the calls below read.
    build(time);
    device.beginFrame(clearColor_, !coversScreen_);
    device.execute(list_);
    // A few milliseconds a frame: what a cover hides now is ready when the cover goes.
    constexpr double uploadAheadMs = 3;
    device.uploadAhead(list_.hiddenTextures(), uploadAheadMs);
}

// Draws what this camera's culling mask lets through. Bursts come after all sprites and drawables,
// whatever the sorting orders.
void SceneRenderer::drawWorld(Camera& camera, double time) {
    Affine2 cam = cameraMatrix(camera);
    float ppu = camera.pixelsPerUnit();
    auto seen = [&camera](const Node& n) {
        // The & 31 keeps the shift within the mask's bits; layer 33 would test bit 1.
        return (camera.cullingMask & (1u << unsigned(n.layer() & 31))) != 0;
    };
    // Sprites and drawables share one order: by sorting order, ties in hierarchy order.
    struct Item {
        int order;
        // Exactly one of the two pointers is set. drawable points into drawables_, which must not
        // change while the items are in use.
        SpriteRenderer* sprite;
        const WorldDrawable* drawable;
    };
    std::vector<Item> items;
    items.reserve(sprites_.size() + drawables_.size());
    // Sprites go in before drawables, so at an equal order the sprites draw first; the stable sort
    // keeps hierarchy order within each kind.
    for (SpriteRenderer* s : sprites_)
        if (s->sprite && seen(s->node())) items.push_back({s->sortingOrder, s, nullptr});
    for (const auto& d : drawables_)
        if (seen(d.component->node())) items.push_back({d.drawable->drawOrder(), nullptr, &d});
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
    for (const Item& item : items) {
        if (item.drawable) {
            item.drawable->drawable->draw(list_, cam * item.drawable->component->node().worldMatrix(), 1.0f,
                                          std::nullopt, time);
            continue;
        }
        SpriteRenderer* s = item.sprite;
        const Sprite& sp = *s->sprite;
        Vec2 size = sp.boundsSize();
        Vec2 pivot = sp.pivot();
        // Maps the unit square to the sprite's bounds with the pivot at the node's origin: size 2
        // x 4 with pivot (0.5, 0) spans x -1..1 and y 0..4.
        Affine2 unit{size.x, 0, 0, size.y, -pivot.x * size.x, -pivot.y * size.y};
        // Flips act after the pivot shift, so the picture mirrors about its pivot, not its middle.
        if (s->flipX) unit = Affine2{-1, 0, 0, 1, 0, 0} * unit;
        if (s->flipY) unit = Affine2{1, 0, 0, -1, 0, 0} * unit;
        Affine2 m = cam * s->node().worldMatrix() * unit;
        auto& cmd = list_.addQuad(sp.texture(), m, s->color).withSource(sourceRect(sp));
        // The sway amplitude is turned into pixels: 0.1 at node scale 2 and 100 pixels per unit is
        // 20. fabs keeps a mirrored node from changing its sign.
        if (s->material == SpriteRenderer::Material::WindSway)
            cmd.withWindSway(float(time), s->swaySpeed,
                             s->swayAmplitude * ppu * std::fabs(s->node().lossyScale().x));
        else if (s->material == SpriteRenderer::Material::HighlightFlash)
            cmd.withHighlightFlash(s->flashAmount);
    }
    for (ParticleBurst* b : worldBursts_)
        if (camera.cullingMask & (1u << unsigned(b->node().layer() & 31))) {
            // Particle positions are in the parent's space; the node's own matrix would add its
            // position a second time.
            Node* parent = b->node().parent();
            drawParticles(*b, parent ? cam * parent->worldMatrix() : cam, 1.0f, std::nullopt);
        }
}

void SceneRenderer::drawCanvas(Canvas& canvas, const Affine2& worldToScreen, double time) {
    // Must precede the walk, which reads the world matrices that depend on this placement.
    canvas.layout();
    drawUiNode(canvas.node(), worldToScreen, 1.0f, std::nullopt, time);
}

// Draws the node's components in list order, then its children, so children paint over their
// parent. alpha and clip are passed by value: changes made here reach this node's graphics and its
// subtree, but not its siblings.
void SceneRenderer::drawUiNode(Node& node, const Affine2& worldToScreen, float alpha,
                               std::optional<Rect> clip, double time) {
    if (!node.activeInHierarchy()) return;
    Affine2 m = worldToScreen * node.worldMatrix();
    Rect r = node.rect();
    // A first pass settles alpha and clip before anything draws, so a group or mask works wherever
    // it stands among the components. Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    for (auto& c : node.components()) {
        if (!c->enabled()) continue;
        const DrawKind kind = kindOf(c.get());
        if (kind == DrawKind::CanvasGroup) alpha *= static_cast<CanvasGroup*>(c.get())->alpha;
        if (kind == DrawKind::RectMask) {
            // A rotated mask clips to the upright box around it, and nested masks narrow each
            // other.
            Rect b = screenBounds(m, r);
            clip = clip ? intersect(*clip, b) : b;
        }
    }
    // At zero alpha the node's own graphics are skipped; the children are still visited but
    // inherit the zero.
    if (alpha > 0.0f) {
        for (auto& c : node.components()) {
            if (!c->enabled()) continue;
            Component* comp = c.get();
            const DrawKind kind = kindOf(comp);
            if (kind == DrawKind::Image) {
                auto* image = static_cast<Image*>(comp);
                Color color = image->color();
                color.a *= alpha;
                Rect area = r;
                const auto& sprite = image->sprite();
                if (image->preserveAspect() && sprite && sprite->rect().height > 0 && r.height > 0) {
                    float aspect = sprite->rect().width / sprite->rect().height;
                    // Fits the sprite inside the rect and centres it. A 100 x 100 sprite in a 300
                    // x 200 rect has aspect 1 against 1.5, so the width becomes 200 and x moves in
                    // by 50.
                    if (r.width / r.height > aspect) {
                        float w = r.height * aspect;
                        area = {r.x + (r.width - w) / 2, r.y, w, r.height};
                    } else {
                        float h = r.width / aspect;
                        area = {r.x, r.y + (r.height - h) / 2, r.width, h};
                    }
                }
                auto& cmd = sprite ? list_.addQuad(sprite->texture(), m * unitRect(area), color)
                                         .withSource(sourceRect(*sprite))
                                   : list_.addSolid(m * unitRect(area), color);
                switch (image->fillMethod()) {
                case Image::FillMethod::None:
                    break;
                case Image::FillMethod::Horizontal:
                    cmd.withHorizontalFill(image->fillAmount(), toDrawOrigin(image->fillOrigin()));
                    break;
                case Image::FillMethod::Vertical:
                    cmd.withVerticalFill(image->fillAmount(), toDrawOrigin(image->fillOrigin()));
                    break;
                case Image::FillMethod::Radial360:
                    cmd.withRadialFill(image->fillAmount(), toDrawOrigin(image->fillOrigin()),
                                       image->fillClockwise());
                    break;
                }
                applyClip(cmd, clip);
            } else if (kind == DrawKind::RawImage) {
                auto* raw = static_cast<RawImage*>(comp);
                Color color = raw->color();
                color.a *= alpha;
                auto& cmd = raw->texture() ? list_.addQuad(raw->texture(), m * unitRect(r), color)
                                           : list_.addSolid(m * unitRect(r), color);
                applyClip(cmd, clip);
            } else if (kind == DrawKind::Text) {
                auto* text = static_cast<Text*>(comp);
                if (text->text().empty()) continue;
                // The lengths of the matrix's two axes are the pixels per local unit, whatever the
                // rotation. Nearly zero ones are rejected because the text size is divided by them
                // below.
                float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
                if (sx < 1e-4f || sy < 1e-4f) continue;
                TextStyle style;
                // 0 stands for no wrapping, so a very narrow rect still asks for at least 1 pixel.
                style.wrapWidthPixels = text->wrap() ? std::max(1, int(r.width * sx)) : 0;
                style.align = horizontalOf(text->alignment());
                style.bold = text->bold();
                style.pixelSize = fittedPixelSize(*text, style, r.width * sx, r.height * sy, sy);
                auto texture = text_.render(text->text(), style);
                if (!texture || texture->isEmpty()) continue;
                // The texture is measured in pixels but placed in the node's units: 300 pixels at
                // sx = 0.5 take 600 units.
                float tw = float(texture->width()) / sx, th = float(texture->height()) / sy;
                float x = style.align == HorizontalAlign::Left    ? r.x
                          : style.align == HorizontalAlign::Right ? r.xMax() - tw
                                                                  : r.x + (r.width - tw) / 2;
                int row = rowOf(text->alignment());
                float y = row == 0 ? r.yMax() - th : row == 2 ? r.y : r.y + (r.height - th) / 2;
                Affine2 q = m * unitRect({x, y, tw, th});
                if (std::fabs(q.b) < 1e-6f && std::fabs(q.c) < 1e-6f) { // crisp: whole pixels when upright
                    q.tx = std::round(q.tx);
                    q.ty = std::round(q.ty);
                    // Sets the size to the texture's exact pixel count, removing the rounding
                    // error of dividing and multiplying by the scale. The sign keeps a mirrored
                    // label mirrored.
                    q.a = float(texture->width()) * (q.a > 0 ? 1.0f : -1.0f);
                    q.d = float(texture->height()) * (q.d > 0 ? 1.0f : -1.0f);
                }
                Color color = text->color();
                color.a *= alpha;
                applyClip(list_.addText(texture, q, color), clip);
            } else if (kind == DrawKind::HoleOverlay) {
                auto* overlay = static_cast<HoleOverlay*>(comp);
                Color color = overlay->color();
                color.a *= alpha;
                Rect outer = screenBounds(m, r);
                // Stays zero-sized when the overlay has no hole.
                Rect hole{outer.x, outer.y, 0, 0};
                if (overlay->hasHole) {
                    Rect holeWorld = Rect::fromCenter(overlay->holeCenter, overlay->holeSize);
                    // The hole is given in the canvas's world space, so it goes through
                    // worldToScreen alone; m would add the node's own transform.
                    hole = screenBounds(worldToScreen, holeWorld);
                }
                std::shared_ptr<Texture> cover = overlay->sprite ? overlay->sprite->texture() : nullptr;
                auto& cmd = list_.addOverlay(outer, hole, color, std::move(cover));
                // A hole picture takes precedence over holeShape.
                if (overlay->holeSprite)
                    cmd.withPictureHole(overlay->holeSprite->texture(), sourceRect(*overlay->holeSprite));
                else if (overlay->holeShape == HoleOverlay::Shape::Ellipse)
                    cmd.withEllipseHole();
                applyClip(cmd, clip);
            } else if (kind == DrawKind::Loupe) {
                drawLoupe(*static_cast<Loupe*>(comp), screenBounds(m, r), worldToScreen, alpha, clip, time);
            } else if (kind == DrawKind::Burst) {
                Node* parent = node.parent();
                drawParticles(*static_cast<ParticleBurst*>(comp),
                              parent ? worldToScreen * parent->worldMatrix() : worldToScreen, alpha, clip);
            } else if (kind == DrawKind::Drawable) {
                // The cast cannot give null, since this kind is assigned only after the same cast
                // succeeded.
                dynamic_cast<Drawable*>(comp)->draw(list_, m, alpha, clip, time);
            }
        }
    }
    for (size_t i = 0; i < node.childCount(); ++i)
        drawUiNode(*node.child(i), worldToScreen, alpha, clip, time);
}

// Draws a background square, walks the source subtree again under a magnifying matrix, then clips
// to the disc every command added since the start.
void SceneRenderer::drawLoupe(const Loupe& loupe, const Rect& bounds, const Affine2& worldToScreen,
                              float alpha, std::optional<Rect> clip, double time) {
    Node* source = loupe.source.get();
    // A loupe inside what it shows would show itself without end.
    if (!source || !source->activeInHierarchy() || drawingLoupe_ || bounds.width <= 0 || bounds.height <= 0)
        return;
    const Vec2 centre = bounds.center();
    const float radius = std::min(bounds.width, bounds.height) / 2;
    const std::size_t first = list_.size();
    Color background = loupe.background;
    background.a *= alpha;
    applyClip(list_.addSolid(DrawList::rectTransform(Rect::fromCenter(centre, {2 * radius, 2 * radius})),
                             background),
              clip);
    const float z = loupe.zoom;
    // Scales by z and moves the focus to the disc's centre. With z = 2, focus x = 100 and centre x
    // = 400 the shift is 200, so 100 lands on 400 and 110 on 420.
    const Affine2 magnify{z, 0, 0, z, centre.x - z * loupe.focusScreen.x, centre.y - z * loupe.focusScreen.y};
    drawingLoupe_ = true;
    // The source takes the loupe's alpha and clip, not those of its own ancestors.
    drawUiNode(*source, magnify * worldToScreen, alpha, clip, time);
    // Must be cleared after the walk, or later loupes would return early.
    drawingLoupe_ = false;
    for (std::size_t i = first; i < list_.size(); ++i)
        list_.at(i).withDiscClip(centre, radius);
}

// Picks the font size in pixels. At a text scale of 1 or less it is the label's own size; above
// that, the first size that fits, going down from the enlarged one. The result is cached on the
// label and reused until its revision, the scale, the base size or the rect in whole pixels
// changes.
int SceneRenderer::fittedPixelSize(Text& text, TextStyle style, float widthPixels, float heightPixels,
                                   float sy) {
    const int base = std::max(1, int(std::lround(float(text.fontSize()) * sy)));
    const float scale = Text::sizeScale();
    Text::Fit& fit = text.fit_;
    const int w = int(widthPixels), h = int(heightPixels);
    // Stored sizes are at least 1, so a chosenPixels of 0 never counts as a hit.
    if (fit.chosenPixels > 0 && fit.revision == text.revision_ && fit.scale == scale &&
        fit.basePixels == base && fit.widthPixels == w && fit.heightPixels == h)
        return fit.chosenPixels;
    int chosen = base;
    if (scale > 1) {
        const std::string& full = text.fitText_;
        // While the shown text is the beginning of fitText_, the full text is measured, so the
        // size does not jump as more of it appears.
        const bool typing = !full.empty() && full.compare(0, text.text_.size(), text.text_) == 0;
        const std::string& measured = typing ? full : text.text_;
        // From the scaled size down, a few percent a step, to the first that fits; the label's own size
        // is where it stops (it is drawn there today, fitting or not).
        const int step = std::max(1, base / 25);
        // With base 50 and scale 1.2 the step is 2 and the sizes tried are 60, 58, 56, 54 and 52.
        // If none fits, the loop ends at 50 without measuring it.
        for (chosen = std::max(base, int(std::lround(float(text.fontSize()) * scale * sy))); chosen > base;
             chosen = std::max(base, chosen - step)) {
            // style is this method's own copy, so trial sizes do not reach the caller.
            style.pixelSize = chosen;
            const Vec2 size = text_.measure(measured, style);
            if (size.x <= widthPixels + 1 && size.y <= heightPixels + 1) break;
        }
    }
    fit = {text.revision_, scale, base, w, h, chosen};
    return chosen;
}

void SceneRenderer::drawParticles(const ParticleBurst& burst, const Affine2& parentToScreen, float alpha,
                                  std::optional<Rect> clip) {
    const auto& texture = burst.sprite ? burst.sprite->texture() : dotTexture();
    for (const auto& p : burst.particles()) {
        // The share of life used up, which drives both size and colour: halfway, a size going from
        // 24 to 4 is 14. A zero lifetime counts as fully aged instead of dividing by zero.
        float f = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        float size = math::lerp(burst.startSize, burst.endSize, f);
        Color color = math::lerp(burst.startColor, burst.endColor, f);
        color.a *= alpha;
        // The shift by half a unit acts first, so the quad is centred on the particle and spins
        // about its middle.
        Affine2 local =
            Affine2::trs(p.position, p.rotation, {size, size}) * Affine2{1, 0, 0, 1, -0.5f, -0.5f};
        auto& cmd = list_.addQuad(texture, parentToScreen * local, color);
        // The dot is used whole; a sprite may be only a part of its texture.
        if (burst.sprite) cmd.withSource(sourceRect(*burst.sprite));
        applyClip(cmd, clip);
    }
}

} // namespace engine
