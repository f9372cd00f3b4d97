/*
 * Runs command lists through an SDL renderer, onto a window or an off-screen surface. A frame goes
 * beginFrame, execute, endFrame. execute sets the clip and picks a draw function by shape; that
 * builds a Quad or fills vertices_ and indices_, submit settles colour, blending and picture, and
 * draw hands the result to the blitter or to SDL. With a software renderer both write into one
 * surface, so queued SDL work is flushed before the blitter writes, or the drawing order would
 * break. Commands have y up and SDL has y down, so each path flips y once.
 */
#include "platform/render/RenderDevice.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr const char* tag = "RENDER";

// Rounds to the nearest step after clamping: 0.5 gives 127.5 and so 128, and anything above 1
// gives 255. Alpha from about 254.5 / 255 up becomes 255, the same limit that Command::covers
// uses.
std::uint8_t toByte(float channel) {
    return std::uint8_t(std::lround(math::clamp01(channel) * 255.0f));
}

SDL_Color toSdl(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

SDL_BlendMode toSdl(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Maps unit-square points of one command to SDL vertices (top-left origin, y down).
struct VertexMapper {
    // Held by reference, so a mapper must not outlive the command it was made from.
    const DrawList::Command& command;
    float screenHeight;
    float swayPixels;
    float u0, v0, du, dv; // normalised texture coordinates of the source rect

    VertexMapper(const DrawList::Command& c, float height) : command(c), screenHeight(height) {
        // Worked out once per command, so the vertices of one quad share the same sway.
        swayPixels = c.material == Material::WindSway
                         ? std::sin(c.swayTimeSeconds * c.swaySpeed) * c.swayAmplitudePixels
                         : 0.0f;
        const Texture* t = c.texture.get();
        // A missing or empty picture counts as 1 x 1, which keeps the divisions below away from
        // zero.
        float tw = t && t->width() > 0 ? float(t->width()) : 1.0f;
        float th = t && t->height() > 0 ? float(t->height()) : 1.0f;
        Rect src = c.source;
        if (src.width == 0 || src.height == 0) src = {0, 0, tw, th};
        u0 = src.x / tw;
        v0 = src.y / th;
        du = src.width / tw;
        dv = src.height / th;
    }

    // Both y axes turn over here. On a 600 pixel high screen p.y 100 becomes 500, and uy 1, the
    // top of the quad, takes v0, the first row of the source. The white is a placeholder, since
    // draw writes the real colour into the vertices.
    SDL_Vertex map(float ux, float uy) const {
        Vec2 p = command.transform.apply({ux, uy});
        // The sway grows with height in the quad, so the bottom edge stays and the top edge moves fully.
        return {{p.x + swayPixels * uy, screenHeight - p.y},
                {255, 255, 255, 255},
                {u0 + ux * du, v0 + (1 - uy) * dv}};
    }
};

// An empty part adds nothing, and submit then returns at once because vertices_ is empty. The
// corners run around the rect, and the two triangles share the diagonal from the first to the
// third.
void pushUnitRect(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const VertexMapper& m,
                  float x0, float y0, float x1, float y1) {
    if (x1 <= x0 || y1 <= y0) return;
    int base = int(vertices.size());
    vertices.push_back(m.map(x0, y0));
    vertices.push_back(m.map(x1, y0));
    vertices.push_back(m.map(x1, y1));
    vertices.push_back(m.map(x0, y1));
    for (int i : {0, 1, 2, 0, 2, 3})
        indices.push_back(base + i);
}

// Point where a ray from the unit square's centre at this angle meets its border.
Vec2 borderPoint(float degrees) {
    float rad = degrees * math::pi / 180.0f;
    float cx = std::cos(rad), cy = std::sin(rad);
    // The larger of the two components reaches the border first. At 90 degrees the reach is 0.5
    // and the point (0.5, 1); at 45 degrees it is about 0.707 and the point is the corner (1, 1).
    float reach = 0.5f / std::max(std::fabs(cx), std::fabs(cy));
    return {0.5f + cx * reach, 0.5f + cy * reach};
}

// Angles run counterclockwise from the right with y up, inside the unit square, so a turned quad
// takes its starting edge along.
float startDegrees(FillOrigin origin) {
    switch (origin) {
    case FillOrigin::Bottom:
        return 270;
    case FillOrigin::Top:
        return 90;
    case FillOrigin::Left:
        return 180;
    case FillOrigin::Right:
        return 0;
    }
    return 270;
}

// An OpenGL renderer whose driver rasterises on the CPU (Mesa's llvmpipe or softpipe, or a generic
// software rasteriser).
bool rasterisesOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up through SDL, so nothing here links against OpenGL directly. The answer is for the
    // context current on this thread, so this is asked right after the renderer is created.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned glRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(glRenderer) : nullptr;
    if (!name) return false;
    std::string text(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (text.find(software) != std::string::npos) return true;
    return false;
}

// White, alpha 0 inside the inscribed disc and 255 outside, across an edge of 2 texels: drawn at 1/2 to 1
// of its size that is an edge of 1 to 2 pixels.
std::shared_ptr<Texture> makeInverseDisc(int side) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return Texture::empty();
    constexpr float edgeTexels = 2;
    const float radius = float(side) * 0.5f;
    for (int y = 0; y < side; ++y) {
        // Rows are stepped by the pitch in bytes, since a surface may pad its rows beyond the
        // visible pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                     std::ptrdiff_t(y) * s->pitch);
        for (int x = 0; x < side; ++x) {
            // The half texel measures from the texel's centre, which keeps the disc symmetrical in
            // a square of even side.
            float dx = float(x) + 0.5f - radius, dy = float(y) + 0.5f - radius;
            // With side 128 the radius is 64: a distance of 63 gives 1 (clear), 64 gives 0.5 and
            // 65 gives 0, which makes the edge 2 texels wide.
            float clear = math::clamp01((radius - std::sqrt(dx * dx + dy * dy)) / edgeTexels + 0.5f);
            // The colour stays white even where alpha is 0, so the colour modulation yields the
            // cover's own colour and filtering brings in no dark fringe.
            row[x] = (std::uint32_t(toByte(1 - clear)) << 24) | 0x00FFFFFFu;
        }
    }
    return Texture::adoptSurface(s);
}

// The command drawing the half-size picture instead, when it shows at half the picture's size or less.
bool atHalfSize(const DrawList::Command& command, DrawList::Command& half) {
    // The caller's half is written only when the answer is true; otherwise it keeps whatever an
    // earlier command left in it.
    const Texture* full = command.texture.get();
    const Texture* small = full ? full->halfSize().get() : nullptr;
    if (!small || command.kind != DrawList::Kind::Quad) return false;
    Rect source = command.source;
    if (source.width <= 0 || source.height <= 0) source = {0, 0, float(full->width()), float(full->height())};
    const Affine2& m = command.transform;
    // The lengths of the transform's two columns are the quad's sides in pixels, also when it is
    // turned. A 200 x 100 source qualifies at 100 x 50 but not at 101 x 50: both sides must be
    // small enough.
    if (std::hypot(m.a, m.b) > source.width / 2 || std::hypot(m.c, m.d) > source.height / 2) return false;
    half = command;
    half.texture = full->halfSize();
    // The ratio comes from the real sizes, as an odd size has no exact half. If a 101 wide picture
    // has a 51 wide small one, a source width of 101 must become 51, not 50.5.
    const float sx = float(small->width()) / float(full->width()),
                sy = float(small->height()) / float(full->height());
    half.source = {source.x * sx, source.y * sy, source.width * sx, source.height * sy};
    return true;
}

} // namespace

// Takes over the window, the surface and the renderer. One of window and target is null:
// createWindow passes no surface and createOffscreen no window.
RenderDevice::RenderDevice(SDL_Window* window, SDL_Surface* target, SDL_Renderer* renderer)
    : window_(window), target_(target), renderer_(renderer, SDL_DestroyRenderer) {
    // Starting room, not a limit: a quad clipped to a disc can need a few more than 64 vertices.
    vertices_.reserve(64);
    indices_.reserve(96);
    // A software renderer keeps a whole copy of every picture it draws: that copy can be the only one.
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_) Texture::lendPixels(renderer);
}

RenderDevice::~RenderDevice() {
    // Must come while the renderer still exists, since its copies may be the only ones left of the
    // lent pictures.
    Texture::reclaimPixels(renderer_.get());
    // The renderer goes first: it frees its textures and may still point at the window or surface.
    renderer_.reset();
    if (target_) SDL_FreeSurface(target_);
    if (window_) {
        // Pairs with the SDL_InitSubSystem call in createWindow. An off-screen device never
        // started video, so it must not stop it either.
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Returns null after a logged warning on failure. Each failing path undoes what was set up before
// it, including the video subsystem.
std::unique_ptr<RenderDevice> RenderDevice::createWindow(const std::string& title, int width, int height,
                                                         bool resizable) {
    if (width <= 0 || height <= 0) {
        Log::warning(tag, "window size " + std::to_string(width) + " x " + std::to_string(height) +
                              " refused; give a positive --size WxH");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::warning(tag,
                     std::string("no video (") + SDL_GetError() + "); run with --headless or set DISPLAY");
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    auto openWindow = [&] {
        return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                flags);
    };
    SDL_Window* window = openWindow();
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer && rasterisesOnTheCpu(renderer)) {
        // OpenGL drawn by the CPU (no graphics card, as under Xvfb) is far slower for these 2D copies than
        // SDL's own software renderer, which also draws straight into the window in the pictures' format.
        Log::info(tag, "the accelerated renderer is itself software, drawing with SDL's software renderer");
        // The renderer goes before its window, as it draws into it. The window is opened again
        // rather than reused, because it was set up for OpenGL.
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        SDL_DestroyWindow(window);
        // The window surface itself, not one emulated over OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window = openWindow();
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    } else if (window && !renderer) {
        Log::info(tag, std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    // Tested after both branches, since the second opening can fail just like the first. In that
    // case the renderer is null too and there is nothing else to release.
    if (!window) {
        Log::warning(tag, std::string("cannot open a window: ") + SDL_GetError() + "; run with --headless");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (!renderer) {
        Log::warning(tag,
                     std::string("cannot create a renderer: ") + SDL_GetError() + "; run with --headless");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice(window, nullptr, renderer));
    Log::info(tag, "window " + std::to_string(device->width()) + " x " + std::to_string(device->height()) +
                       ", renderer " + device->rendererName());
    return device;
}

// Returns false without a warning for an off-screen device, which has no window to carry an icon.
bool RenderDevice::setWindowIcon(std::string_view resourcePath) {
    if (!window_) return false;
    const std::string file = Resources::resolve(resourcePath, {".png"});
    // Each step runs only if the one before gave something, so a missing file, an unreadable one
    // and a broken picture all end in the same null icon and a single warning.
    const auto bytes = file.empty() ? std::nullopt : Resources::readFile(file);
    // SDL reads straight from bytes without copying, so bytes must live until the picture is
    // decoded. The 1 passed to IMG_Load_RW closes the stream, also on failure.
    SDL_RWops* rw = bytes ? SDL_RWFromConstMem(bytes->data(), int(bytes->size())) : nullptr;
    SDL_Surface* icon = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!icon) {
        Log::warning(tag, "no window icon \"" + std::string(resourcePath) + "\" among the packaged pictures");
        return false;
    }
    // SDL keeps its own copy of the icon, so the surface can be freed right away.
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    return true;
}

// Needs neither a display nor the video subsystem: SDL's software renderer draws straight into the
// surface.
std::unique_ptr<RenderDevice> RenderDevice::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::warning(tag, "off-screen size " + std::to_string(width) + " x " + std::to_string(height) +
                              " refused; give a size within 1..16384");
        return nullptr;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) {
        Log::warning(tag, std::string("cannot create an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) {
        Log::warning(tag, std::string("cannot create the software renderer: ") + SDL_GetError());
        // Until a device exists the surface belongs to this function; afterwards the destructor
        // frees it.
        SDL_FreeSurface(target);
        return nullptr;
    }
    return std::unique_ptr<RenderDevice>(new RenderDevice(nullptr, target, renderer));
}

// Asked of SDL on each call, so a resized window is noticed. A failed query leaves the 0 it
// started with.
int RenderDevice::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return w;
}

int RenderDevice::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return h;
}

std::string RenderDevice::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) != 0 || !info.name) return {};
    return info.name;
}

// Starts a frame with no clip, fresh statistics and a new frame number. Pass clear as false when
// the list begins with a full cover, as told by DrawList::dropCovered, to save filling the screen
// twice.
void RenderDevice::beginFrame(Color clearColor, bool clear) {
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    clipActive_ = false;
    stats_ = {};
    ++frame_;
    // The window's surface is made anew when the window changes size.
    if (software_) blitter_.setTarget(target_ ? target_ : SDL_GetWindowSurface(window_));
    if (!clear) return;
    // The clear counts as one draw over the whole output: 800 x 600 adds 480000 pixels.
    stats_ = {1, double(width()) * double(height()), 0};
    SDL_Color c = toSdl(clearColor);
    if (blitter_.isOn()) {
        // SDL work still queued would otherwise run after the clear and paint over it.
        flushSdl();
        blitter_.clear(c);
        return;
    }
    SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_.get());
}

// SDL runs its queue while presenting. sdlQueued_ may stay set afterwards, which costs at most one
// extra flush in the next frame.
void RenderDevice::endFrame() {
    SDL_RenderPresent(renderer_.get());
}

// Draws the commands in list order, later ones on top. A command that cannot show is skipped
// without disturbing the others.
void RenderDevice::execute(const DrawList& list) {
    int screenHeight = height();
    // Lives outside the loop because command below may refer to it, and so that one object serves
    // the whole list.
    DrawList::Command half;
    for (const DrawList::Command& listed : list.commands()) {
        // Both blend modes weigh the colour by alpha, so zero alpha adds nothing. Skipping here
        // also spares fetching the texture.
        if (listed.color.a <= 0) continue;
        const DrawList::Command& command = atHalfSize(listed, half) ? half : listed;
        SDL_Texture* texture = nullptr;
        if (command.texture) {
            // Comes before the clip test, so a picture that is clipped away this frame is still
            // requested from the renderer.
            texture = command.texture->textureFor(renderer_);
            if (!texture) continue; // empty or failed: draws nothing
        }
        if (!setClip(command, screenHeight)) continue; // clipped away entirely
        if (command.kind == DrawList::Kind::Overlay) {
            drawOverlay(command, texture, float(screenHeight));
        } else if (command.discClipped) {
            drawInDisc(command, texture, float(screenHeight));
        } else if (command.fill == FillMethod::Radial360 && command.fillAmount < 1) {
            // A radial fill of 1 is the whole quad and takes the drawQuad branch instead.
            drawRadial(command, texture, float(screenHeight));
        } else {
            drawQuad(command, texture, float(screenHeight));
        }
    }
    // Leaves no clip behind for whatever is drawn after this list.
    if (clipActive_) {
        SDL_RenderSetClipRect(renderer_.get(), nullptr);
        blitter_.setClip(nullptr);
        clipActive_ = false;
    }
}

// Prepares pictures until the time is used up. The clock is read before each picture, so one large
// picture can overrun: with a budget of 2 ms a first upload of 5 ms still finishes, then the loop
// stops. A budget of 0 uploads nothing. Entries must not be null, which holds for
// DrawList::hiddenTextures.
void RenderDevice::uploadAhead(const std::vector<std::shared_ptr<Texture>>& textures, double budgetMs) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticksPerMs = double(SDL_GetPerformanceFrequency()) / 1000.0;
    for (const std::shared_ptr<Texture>& texture : textures) {
        if (double(SDL_GetPerformanceCounter() - start) >= budgetMs * ticksPerMs) return;
        texture->textureFor(renderer_);
    }
}

// Returns false when the clip leaves nothing to draw. The previous clip then stays set, and
// clipRect_ still describes it, so the next command compares against the right one.
bool RenderDevice::setClip(const DrawList::Command& command, int screenHeight) {
    if (!command.clipped) {
        if (clipActive_) {
            SDL_RenderSetClipRect(renderer_.get(), nullptr);
            blitter_.setClip(nullptr);
        }
        clipActive_ = false;
        return true;
    }
    const Rect& c = command.clip;
    // The edges are rounded rather than the size: x 10.4 with width 10.4 runs from 10 to 21, and a
    // clip starting at 20.8 begins at 21, with no gap or overlap.
    int left = int(std::lround(c.x)), right = int(std::lround(c.xMax()));
    // With y up the upper edge is yMax: on a 600 pixel high screen a clip from y 100 to 300 gets
    // top 300 and bottom 500.
    int top = screenHeight - int(std::lround(c.yMax())), bottom = screenHeight - int(std::lround(c.y));
    SDL_Rect rect{left, top, right - left, bottom - top};
    // SDL would take an empty clip rect as no clipping at all.
    if (rect.w <= 0 || rect.h <= 0) return false;
    // Neighbouring commands often share a clip, and this saves setting it again. clipRect_ means
    // something only while clipActive_ is set.
    if (clipActive_ && SDL_RectEquals(&rect, &clipRect_)) return true;
    SDL_RenderSetClipRect(renderer_.get(), &rect);
    blitter_.setClip(&rect);
    clipRect_ = rect;
    clipActive_ = true;
    return true;
}

void RenderDevice::drawQuad(const DrawList::Command& command, SDL_Texture* texture, float screenHeight) {
    if (command.fill != FillMethod::None && command.fillAmount <= 0) return;
    const Affine2& m = command.transform;
    // Filled, swaying and turned quads go on as triangles; the rest can be plain copies.
    if (m.b == 0 && m.c == 0 && command.fill == FillMethod::None && command.material != Material::WindSway) {
        drawAxisAligned(command, texture, screenHeight);
        return;
    }
    // The part to draw, in the unit square. The texture coordinates follow from the same numbers,
    // so a fill cuts the picture off instead of squeezing it.
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    float amount = command.fillAmount;
    if (command.fill == FillMethod::Horizontal) {
        // The kept part touches its origin: an amount of 0.25 from the right keeps x 0.75 to 1,
        // from the left 0 to 0.25.
        if (command.fillOrigin == FillOrigin::Right)
            x0 = 1 - amount;
        else
            x1 = amount;
    } else if (command.fill == FillMethod::Vertical) {
        if (command.fillOrigin == FillOrigin::Top)
            y0 = 1 - amount;
        else
            y1 = amount;
    }
    vertices_.clear();
    indices_.clear();
    pushUnitRect(vertices_, indices_, VertexMapper(command, screenHeight), x0, y0, x1, y1);
    submit(command, texture);
}

// Clips the quad's outline in screen pixels against a polygon standing in for the disc, then takes
// the remaining points back to the unit square to find their texture coordinates. Quads wholly
// outside or well inside leave early, without the polygon work.
void RenderDevice::drawInDisc(const DrawList::Command& command, SDL_Texture* texture, float screenHeight) {
    if (command.fill != FillMethod::None && command.fillAmount <= 0) return;
    const Affine2& m = command.transform;
    const Vec2 centre = command.discCentre;
    const float radius = command.discRadius;
    // The quad's own part (a linear fill keeps a part of the unit square), in screen pixels.
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    if (command.fill == FillMethod::Horizontal) {
        if (command.fillOrigin == FillOrigin::Right)
            x0 = 1 - command.fillAmount;
        else
            x1 = command.fillAmount;
    } else if (command.fill == FillMethod::Vertical) {
        if (command.fillOrigin == FillOrigin::Top)
            y0 = 1 - command.fillAmount;
        else
            y1 = command.fillAmount;
    }
    // The corners go around the outline in order, because the clipping below walks from each point
    // to its neighbour.
    std::vector<Vec2> shape = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x1, y1}), m.apply({x0, y1})};
    float left = shape[0].x, right = left, bottom = shape[0].y, top = bottom;
    for (const Vec2& p : shape) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    // Compares the bounds of both shapes. A quad near a corner of the disc's square can pass this
    // test without touching the disc; the clipping then leaves it nothing.
    if (right <= centre.x - radius || left >= centre.x + radius || top <= centre.y - radius ||
        bottom >= centre.y + radius)
        return;
    // Wholly inside the square inscribed in the disc: no clipping to do.
    const float inner = radius / std::sqrt(2.0f);
    // For a radius of 100 the inner half side is about 70.7. The test uses the outline's bounds,
    // so it holds for turned quads too.
    if (left >= centre.x - inner && right <= centre.x + inner && bottom >= centre.y - inner &&
        top <= centre.y + inner) {
        DrawList::Command plain = command;
        plain.discClipped = false;
        if (plain.fill == FillMethod::Radial360 && plain.fillAmount < 1)
            drawRadial(plain, texture, screenHeight);
        else
            drawQuad(plain, texture, screenHeight);
        return;
    }
    // Clipped against each edge of a polygon inscribed in the disc (Sutherland-Hodgman: both are convex).
    constexpr int sides = 64;
    // Takes the result of each pass and is then swapped with shape, so the two buffers are reused
    // across the sides.
    std::vector<Vec2> next;
    for (int i = 0; i < sides && !shape.empty(); ++i) {
        // Each side spans 360 / 64 = 5.625 degrees. The sides run counterclockwise with y up,
        // which the inside test relies on.
        const float a0 = 2 * math::pi * float(i) / sides, a1 = 2 * math::pi * float(i + 1) / sides;
        const Vec2 e0 = centre + Vec2{std::cos(a0), std::sin(a0)} * radius;
        const Vec2 e1 = centre + Vec2{std::cos(a1), std::sin(a1)} * radius;
        const Vec2 edge = e1 - e0;
        // The sign of the cross product tells the side of the edge: left of it is inside, and a
        // point exactly on the line counts as inside.
        auto inside = [&](Vec2 p) { return edge.x * (p.y - e0.y) - edge.y * (p.x - e0.x) >= 0; };
        auto cross = [&](Vec2 p, Vec2 q) {
            const float dp = edge.x * (p.y - e0.y) - edge.y * (p.x - e0.x);
            const float dq = edge.x * (q.y - e0.y) - edge.y * (q.x - e0.x);
            // Called just for a pair with one point inside and one outside, so dp and dq differ
            // and the divisor is not zero. With dp 3 and dq -1 the crossing lies 3/4 of the way
            // from p to q.
            return math::lerp(p, q, dp / (dp - dq));
        };
        next.clear();
        // Adds the end point q when it is inside, and the crossing whenever the step passes the
        // edge. The modulo joins the last point to the first and so closes the outline.
        for (size_t k = 0; k < shape.size(); ++k) {
            const Vec2 p = shape[k], q = shape[(k + 1) % shape.size()];
            if (inside(q)) {
                if (!inside(p)) next.push_back(cross(p, q));
                next.push_back(q);
            } else if (inside(p)) {
                next.push_back(cross(p, q));
            }
        }
        shape.swap(next);
    }
    // A point or a line has no area to fill.
    if (shape.size() < 3) return;
    // Back to the unit square, where the texture coordinates are.
    const Affine2 toUnit = m.inverse();
    VertexMapper mapper(command, screenHeight);
    vertices_.clear();
    indices_.clear();
    for (const Vec2& p : shape) {
        const Vec2 u = toUnit.apply(p);
        vertices_.push_back(mapper.map(u.x, u.y));
    }
    submitFan(command, texture);
}

// Joins the first vertex to each following pair: 5 vertices give (0,1,2), (0,2,3) and (0,3,4).
// That is right for a convex outline, or when vertex 0 is the centre of a sweep. The caller must
// have emptied indices_ beforehand.
void RenderDevice::submitFan(const DrawList::Command& command, SDL_Texture* texture) {
    for (int i = 1; i + 1 < int(vertices_.size()); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    submit(command, texture);
}

// Draws the swept part as a fan around the quad's centre. The corners passed on the way need
// vertices of their own, or the fan would cut straight across them.
void RenderDevice::drawRadial(const DrawList::Command& command, SDL_Texture* texture, float screenHeight) {
    if (command.fillAmount <= 0) return;
    // On screen (y up) clockwise means decreasing angle.
    float start = startDegrees(command.fillOrigin);
    float sweep = command.fillAmount * 360.0f;
    float direction = command.fillClockwise ? -1.0f : 1.0f;

    // Border points of the swept part in sweep order: start, the corners passed, end. The origins are
    // edge middles, so the corners always come 45, 135, 225 and 315 degrees into the sweep.
    std::array<float, 6> offsets{};
    int count = 0;
    offsets[count++] = 0;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // An amount of 0.5 sweeps 180 degrees and gives the offsets 0, 45, 135, 180. The strict
        // comparison keeps a sweep that ends exactly on a corner from listing it twice. Start,
        // four corners and end fill the six places at most.
        if (corner < sweep) offsets[count++] = corner;
    }
    offsets[count++] = sweep;

    VertexMapper mapper(command, screenHeight);
    vertices_.clear();
    indices_.clear();
    // The centre has to be vertex 0, since submitFan builds its triangles around that one.
    vertices_.push_back(mapper.map(0.5f, 0.5f));
    for (int i = 0; i < count; ++i) {
        // Clockwise from the bottom, the offset 45 gives 270 - 45 = 225 degrees, the bottom left
        // corner (0, 0).
        Vec2 p = borderPoint(start + direction * offsets[i]);
        vertices_.push_back(mapper.map(p.x, p.y));
    }
    submitFan(command, texture);
}

// Draws the cover as up to four rects around the hole, then, for an ellipse or a picture, the rest
// of the cover inside the hole rect.
void RenderDevice::drawOverlay(const DrawList::Command& command, SDL_Texture* texture, float screenHeight) {
    const Rect& outer = command.overlayOuter;
    if (outer.width <= 0 || outer.height <= 0) return;
    // Whole screen pixels, the hole's edges rounded exactly as the shaped hole rounds them: the parts then
    // meet edge to edge, with no pixel covered twice (a dark seam) or left out between them (a light one).
    // Four copies or fills, never triangles, whose shared edges the rasteriser may hit twice or miss,
    // least exactly for a cover far larger than the screen.
    const float screenWidth = float(width());
    const float ox0 = std::clamp(std::round(outer.x), 0.0f, screenWidth);
    const float ox1 = std::clamp(std::round(outer.xMax()), 0.0f, screenWidth);
    const float oy0 = std::clamp(std::round(outer.y), 0.0f, screenHeight);
    const float oy1 = std::clamp(std::round(outer.yMax()), 0.0f, screenHeight);
    if (ox1 <= ox0 || oy1 <= oy0) return;
    const Rect& hole = command.overlayHole;
    // Kept within the cover, so a hole reaching past one side gives a part of zero width or height
    // there, which part() skips.
    const float hx0 = std::clamp(std::round(hole.x), ox0, ox1),
                hx1 = std::clamp(std::round(hole.xMax()), ox0, ox1);
    const float hy0 = std::clamp(std::round(hole.y), oy0, oy1),
                hy1 = std::clamp(std::round(hole.yMax()), oy0, oy1);

    // The cover's picture is stretched over the whole outer rect; each part shows its own share of it.
    const Texture* cover = command.texture.get();
    Rect src = command.source;
    if (cover && (src.width <= 0 || src.height <= 0))
        src = {0, 0, float(cover->width()), float(cover->height())};
    // Takes edges in screen pixels with y up and turns them over for SDL.
    auto part = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) return;
        Quad quad;
        quad.destination = {x0, screenHeight - y1, x1 - x0, y1 - y0};
        if (texture) {
            // Measured from the unrounded, unclamped outer rect, so cutting the cover at the
            // screen does not shift its picture. With outer.x 0, width 200 and a source 400 wide
            // from 0, a part starting at x 50 starts at texel 100.
            const float u0 = src.x + (x0 - outer.x) / outer.width * src.width;
            const float u1 = src.x + (x1 - outer.x) / outer.width * src.width;
            const float v0 = src.y + (outer.yMax() - y1) / outer.height * src.height; // rows run top down
            const float v1 = src.y + (outer.yMax() - y0) / outer.height * src.height;
            quad.wholeTexture = false;
            // At least one texel, since a narrow strip of a stretched picture can round to none
            // and an empty source would draw nothing.
            quad.source = {int(std::floor(u0)), int(std::floor(v0)), std::max(1, int(std::lround(u1 - u0))),
                           std::max(1, int(std::lround(v1 - v0)))};
        }
        submit(command, texture, &quad);
    };
    // The hole misses the cover or has no area, so the cover is drawn in one piece.
    if (hx1 <= hx0 || hy1 <= hy0) {
        part(ox0, oy0, ox1, oy1);
        return;
    }
    // The parts below and above take the full width, the side parts just the hole's rows; this way
    // the corners are covered once.
    part(ox0, oy0, ox1, hy0); // below
    part(ox0, hy1, ox1, oy1); // above
    part(ox0, hy0, hx0, hy1); // left
    part(hx1, hy0, ox1, hy1); // right
    if (command.holeShape != DrawList::HoleShape::Rect) drawShapedHole(command, screenHeight);
}

// Fills the hole rect with the cover's colour through an inverted mask: clear where the shape is,
// full outside it. The mask is the shared inverse disc for an ellipse, or the picture's inverted
// alpha.
void RenderDevice::drawShapedHole(const DrawList::Command& command, float screenHeight) {
    const Rect& hole = command.overlayHole;
    const Rect& outer = command.overlayOuter;
    Texture* shape = nullptr;
    SDL_Texture* inverse = nullptr;
    Rect source = command.holeSource;
    if (command.holeShape == DrawList::HoleShape::Ellipse) {
        shape = inverseDisc(std::max(hole.width, hole.height)).get();
        inverse = shape->textureFor(renderer_);
        // The disc is always used whole, so a holeSource left from an earlier picture hole must
        // not cut it.
        source = {};
    } else if (command.holeTexture) {
        shape = command.holeTexture.get();
        inverse = shape->inverseAlphaFor(renderer_);
    }
    if (!inverse) return; // a picture that failed to load leaves the whole rect clear
    if (source.width <= 0 || source.height <= 0)
        source = {0, 0, float(shape->width()), float(shape->height())};

    // Whole pixels, as the rasteriser samples the four rects around it at pixel centres.
    float x0 = std::round(hole.x), x1 = std::round(hole.xMax());
    float y0 = std::round(hole.y), y1 = std::round(hole.yMax());
    if (x1 <= x0 || y1 <= y0) return;
    // Only the part inside the cover and on the screen: the software renderer scales a copy that leaves
    // its surface through a scratch surface as large as the whole copy.
    float vx0 = std::max({x0, std::round(outer.x), 0.0f});
    float vx1 = std::min({x1, std::round(outer.xMax()), float(width())});
    float vy0 = std::max({y0, std::round(outer.y), 0.0f});
    float vy1 = std::min({y1, std::round(outer.yMax()), screenHeight});
    if (vx1 <= vx0 || vy1 <= vy0) return;
    if (command.holeShape == DrawList::HoleShape::Ellipse) {
        // Nothing to draw when all that shows lies in the rect inscribed in the ellipse, as when a
        // spotlight starts wider than the screen.
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        // The rect inscribed in an ellipse has its half sizes divided by the root of 2. The 2
        // pixels taken off stay clear of the soft edge. A hole 2000 pixels wide gives about 707 -
        // 2 = 705 to each side of its centre.
        float hx = (x1 - x0) / 2 / std::sqrt(2.0f) - 2, hy = (y1 - y0) / 2 / std::sqrt(2.0f) - 2;
        if (vx0 >= cx - hx && vx1 <= cx + hx && vy0 >= cy - hy && vy1 <= cy + hy) return;
    }

    float texelsPerPixelX = source.width / (x1 - x0), texelsPerPixelY = source.height / (y1 - y0);
    // The visible part takes its own share of the source. With the hole from x -100 to 300 and a
    // source 200 wide there is half a texel per pixel, so the screen's edge at 0 starts at texel
    // 50.
    int sx0 = int(std::lround(source.x + (vx0 - x0) * texelsPerPixelX));
    int sx1 = int(std::lround(source.x + (vx1 - x0) * texelsPerPixelX));
    int sy0 = int(std::lround(source.y + (y1 - vy1) * texelsPerPixelY)); // source rows run top down
    int sy1 = int(std::lround(source.y + (y1 - vy0) * texelsPerPixelY));
    Quad quad;
    quad.destination = {vx0, screenHeight - vy1, vx1 - vx0, vy1 - vy0};
    quad.wholeTexture = false;
    quad.source = {sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
    // Shrunk, the shape keeps its soft edge when sampled nearest, which the software renderer blends far
    // faster; only a magnified one needs filtering against steps.
    bool magnified = source.width < x1 - x0 || source.height < y1 - y0;
    // The mode stays on the texture, and one mask can serve holes of different sizes, so it is set
    // for each draw.
    SDL_SetTextureScaleMode(inverse, magnified ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // No blitter pixels are passed, so this textured copy goes through SDL.
    draw(inverse, nullptr, toSdl(command.color), toSdl(command.blend), &quad);
}

// Picks the first of the doubling sizes that is not smaller than the hole: 300 pixels passes over
// 128 and 256 and takes 512, as far as the array reaches. A larger hole gets the last size,
// magnified.
const std::shared_ptr<Texture>& RenderDevice::inverseDisc(float sidePixels) {
    std::size_t index = 0;
    while (index + 1 < inverseDiscs_.size() && float(128 << index) < sidePixels)
        ++index;
    // Made on first use and kept, so growing or shrinking a hole redraws a disc only when it needs
    // a size not made yet.
    if (!inverseDiscs_[index]) inverseDiscs_[index] = makeInverseDisc(128 << index);
    return inverseDiscs_[index];
}

void RenderDevice::drawAxisAligned(const DrawList::Command& command, SDL_Texture* texture,
                                   float screenHeight) {
    // Unturned quads go through copies: the software renderer blits them far faster than it fills two
    // triangles. Edges are rounded as the triangle rasteriser would sample pixel centres.
    const Affine2& m = command.transform;
    // A flipped quad has a negative side: tx 300 with a -100 spans 200 to 300.
    float left = std::round(std::min(m.tx, m.tx + m.a)), right = std::round(std::max(m.tx, m.tx + m.a));
    float bottom = std::round(std::min(m.ty, m.ty + m.d)), top = std::round(std::max(m.ty, m.ty + m.d));
    // A quad thinner than a pixel can vanish here: 10.1 to 10.4 rounds to 10 on both sides.
    if (right <= left || top <= bottom) return;
    Quad quad;
    quad.destination = {left, screenHeight - top, right - left, top - bottom};
    // The destination has a positive size, so the sign of the scale survives only in these flags.
    quad.flip = SDL_RendererFlip((m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d < 0 ? SDL_FLIP_VERTICAL : 0));
    const Rect& src = command.source;
    quad.wholeTexture = src.width == 0 || src.height == 0;
    quad.source = {int(std::lround(src.x)), int(std::lround(src.y)), int(std::lround(src.width)),
                   int(std::lround(src.height))};
    submit(command, texture, &quad);
}

// Settles colour, blending and source picture for one shape. A null quad means the triangles
// waiting in vertices_ and indices_. A flash on a picture takes two draws, the others one.
void RenderDevice::submit(const DrawList::Command& command, SDL_Texture* texture, const Quad* quad) {
    if (!quad && vertices_.empty()) return;
    bool flash = command.material == Material::HighlightFlash && command.flashAmount > 0;
    float k = flash ? command.flashAmount : 0.0f;

    // A flash is lerp(colour, white, k): the picture at (1 - k) of its colour, plus k of a white silhouette.
    Color base = command.color;
    // A solid colour can be mixed directly, with its alpha unchanged. A picture needs the second
    // pass: with k 0.25 a red of 0.8 is drawn at 0.6 and the silhouette adds 0.25, giving the 0.85
    // that the mix asks for.
    if (flash && !texture)
        base = math::lerp(base, Color::white().withAlpha(base.a), k);
    else if (flash)
        base = {base.r * (1 - k), base.g * (1 - k), base.b * (1 - k), base.a};
    SDL_Color color = toSdl(base);
    // Opaque work needs no blending: the same pixels, on SDL's plain copy and fill paths.
    bool opaque =
        command.blend == BlendMode::Alpha && color.a == 255 && (!texture || command.texture->isOpaque());
    SDL_Texture* picture = texture;
    Quad baked;
    Blitter::Picture pixels;
    // Tries a copy already scaled and tinted for this exact draw. Flashes are left out, since
    // their colour tends to change from frame to frame and each step would need a new copy.
    if (SDL_Texture* steady = quad && texture && !flash ? steadyPicture(command, *quad, color) : nullptr) {
        picture = steady;
        baked = *quad;
        // The copy holds just the wanted part of the picture, so the old source rect no longer
        // applies to it.
        baked.wholeTexture = true;
        quad = &baked;
        // The tint is already in the copy and would otherwise be multiplied in twice. Alpha is
        // not, so it stays in color.a.
        color.r = color.g = color.b = 255;
        ++stats_.bakedDraws;
        if (blitter_.isOn()) pixels = command.texture->steadyBlitPicture();
    } else if (texture) {
        command.texture->releaseIdleSteady(frame_);
        if (blitter_.isOn()) pixels = command.texture->blitPicture();
    }
    // Without readable pixels a null is passed on, which sends a textured draw to SDL.
    draw(picture, pixels.pixels ? &pixels : nullptr, color,
         opaque ? SDL_BLENDMODE_NONE : toSdl(command.blend), quad);

    if (!flash || !texture) return;
    // Adds the white share on top, using the same quad or the same triangles as the first pass.
    // Its alpha is the command's, so a fading picture's flash fades along with it.
    SDL_Texture* silhouette = command.texture->silhouetteFor(renderer_);
    if (silhouette)
        draw(silhouette, nullptr, toSdl(Color{k, k, k, command.color.a}), SDL_BLENDMODE_ADD, quad);
}

// Estimates the pixels touched, for the statistics alone. It runs before the choice between
// blitter and SDL, so both are counted alike.
void RenderDevice::countPixels(const Quad* quad) {
    ++stats_.draws;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double area = 0;
    if (quad) {
        x0 = quad->destination.x;
        y0 = quad->destination.y;
        x1 = x0 + quad->destination.w;
        y1 = y0 + quad->destination.h;
    } else if (!vertices_.empty()) {
        // Triangles: their area, scaled by the share of their bounds that stays on screen.
        x0 = x1 = vertices_[0].position.x;
        y0 = y1 = vertices_[0].position.y;
        for (const SDL_Vertex& v : vertices_) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        // Half the cross product of two sides is a triangle's area; the absolute value makes the
        // winding irrelevant.
        for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
            const SDL_FPoint& a = vertices_[std::size_t(indices_[i])].position;
            const SDL_FPoint& b = vertices_[std::size_t(indices_[i + 1])].position;
            const SDL_FPoint& c = vertices_[std::size_t(indices_[i + 2])].position;
            area += std::fabs(double((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) / 2;
        }
    }
    double bounds = double(x1 - x0) * double(y1 - y0);
    float cx0 = 0, cy0 = 0, cx1 = float(width()), cy1 = float(height());
    // Destinations and clipRect_ both have their origin at the top left, so they can be compared
    // directly.
    if (clipActive_) {
        cx0 = std::max(cx0, float(clipRect_.x));
        cy0 = std::max(cy0, float(clipRect_.y));
        cx1 = std::min(cx1, float(clipRect_.x + clipRect_.w));
        cy1 = std::min(cy1, float(clipRect_.y + clipRect_.h));
    }
    double seen = double(std::max(0.0f, std::min(x1, cx1) - std::max(x0, cx0))) *
                  double(std::max(0.0f, std::min(y1, cy1) - std::max(y0, cy0)));
    if (bounds <= 0) return;
    // A quad fills its bounds, so the visible part is exact. Triangles are scaled: an area of 5000
    // in bounds of 10000, of which 5000 are visible, counts as 2500.
    stats_.pixels += quad ? seen : area * seen / bounds;
}

// Describes the draw by source rect, size and colour and asks the texture for a matching copy.
// Null means that the picture must be drawn the ordinary way.
SDL_Texture* RenderDevice::steadyPicture(const DrawList::Command& command, const Quad& quad,
                                         SDL_Color color) {
    // A clip rect through the picture would sample it differently from the baked copy.
    const SDL_FRect& d = quad.destination;
    if (quad.flip != SDL_FLIP_NONE) return nullptr;
    if (clipActive_ &&
        (d.x < float(clipRect_.x) || d.y < float(clipRect_.y) ||
         d.x + d.w > float(clipRect_.x + clipRect_.w) || d.y + d.h > float(clipRect_.y + clipRect_.h)))
        return nullptr;
    Texture::SteadyDraw draw;
    if (quad.wholeTexture) {
        draw.sourceWidth = command.texture->width();
        draw.sourceHeight = command.texture->height();
    } else {
        draw.sourceX = quad.source.x;
        draw.sourceY = quad.source.y;
        draw.sourceWidth = quad.source.w;
        draw.sourceHeight = quad.source.h;
    }
    // The callers round destinations to whole pixels, so the conversion loses nothing.
    draw.width = int(d.w);
    draw.height = int(d.h);
    // Alpha is left out on purpose: a picture that fades in place can keep using the same copy.
    draw.rgb = (std::uint32_t(color.r) << 16) | (std::uint32_t(color.g) << 8) | color.b;
    return command.texture->steadyFor(renderer_, draw, frame_);
}

// Must run before the blitter touches the surface, as SDL holds its draws back until a flush. The
// flag saves the call when several blits follow one another.
void RenderDevice::flushSdl() {
    if (sdlQueued_) SDL_RenderFlush(renderer_.get());
    sdlQueued_ = false;
}

// Returns false when the blitter cannot do the job, and draw then sends the same work to SDL.
// Flips and additive blending are such cases. Null pixels mean a solid fill.
bool RenderDevice::blit(const Blitter::Picture* pixels, SDL_Color color, SDL_BlendMode blend,
                        const Quad& quad) {
    if (quad.flip != SDL_FLIP_NONE || (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND))
        return false;
    flushSdl();
    // Whole pixels as SDL's software renderer takes them.
    const SDL_FRect& d = quad.destination;
    const SDL_Rect destination{int(d.x), int(d.y), int(d.w), int(d.h)};
    const bool blended = blend == SDL_BLENDMODE_BLEND;
    if (!pixels) {
        blitter_.fill(destination, color, blended);
        return true;
    }
    const SDL_Rect source = quad.wholeTexture ? SDL_Rect{0, 0, pixels->width, pixels->height} : quad.source;
    return blitter_.copy(*pixels, source, destination, color, blended);
}

// Like blit, but for the triangles in vertices_. The colour is passed separately, because the
// vertices still carry the mapper's white at this point.
bool RenderDevice::blitTriangles(const Blitter::Picture& pixels, SDL_Color color, SDL_BlendMode blend) {
    if (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND) return false;
    // The blitter draws what SDL draws at scale 1 with the viewport at the origin.
    float scaleX = 0, scaleY = 0;
    SDL_Rect viewport{};
    SDL_RenderGetScale(renderer_.get(), &scaleX, &scaleY);
    SDL_RenderGetViewport(renderer_.get(), &viewport);
    if (scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0) return false;
    flushSdl();
    return blitter_.triangles(pixels, vertices_.data(), int(vertices_.size()), indices_.data(),
                              int(indices_.size()), color, blend == SDL_BLENDMODE_BLEND);
}

// The last step for each shape: counts it, offers it to the blitter and falls back to SDL. A
// picture without readable pixels and solid triangles skip the blitter.
void RenderDevice::draw(SDL_Texture* texture, const Blitter::Picture* pixels, SDL_Color color,
                        SDL_BlendMode blend, const Quad* quad) {
    SDL_Renderer* r = renderer_.get();
    countPixels(quad);
    if (blitter_.isOn() && quad && (pixels || !texture) && blit(pixels, color, blend, *quad)) return;
    if (blitter_.isOn() && !quad && pixels && blitTriangles(*pixels, color, blend)) return;
    // Set before the SDL calls, so the next blitter draw knows that it has to flush first.
    sdlQueued_ = true;
    // SDL takes the blend mode from the texture when there is one, and from the renderer for solid
    // shapes.
    if (texture)
        SDL_SetTextureBlendMode(texture, blend);
    else
        SDL_SetRenderDrawBlendMode(r, blend);
    if (quad && texture) {
        // Modulation stays on a texture between draws, so it is set each time, even to white.
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        const SDL_Rect* src = quad->wholeTexture ? nullptr : &quad->source;
        if (quad->flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r, texture, src, &quad->destination);
        else
            SDL_RenderCopyExF(r, texture, src, &quad->destination, 0, nullptr, quad->flip);
        return;
    }
    if (quad) {
        SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(r, &quad->destination);
        return;
    }
    // Geometry ignores the texture's modulation and takes its colour from the vertices, which is
    // why it is written into them here.
    for (SDL_Vertex& v : vertices_)
        v.color = color;
    SDL_RenderGeometry(r, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
}

// The caller owns the returned surface and frees it; null means failure. Call it before endFrame,
// since SDL does not promise the picture's contents after presenting.
SDL_Surface* RenderDevice::readFrame() {
    int w = width(), h = height();
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!frame) return nullptr;
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, frame->pixels, frame->pitch) !=
        0) {
        Log::warning(tag, std::string("cannot read the frame back: ") + SDL_GetError());
        SDL_FreeSurface(frame);
        return nullptr;
    }
    return frame;
}

// Returns false both when the frame cannot be read and when the file cannot be written. The frame
// is freed before the result is looked at, so neither outcome leaks it.
bool RenderDevice::saveScreenshot(const std::string& path) {
    SDL_Surface* frame = readFrame();
    if (!frame) return false;
    bool saved = IMG_SavePNG(frame, path.c_str()) == 0;
    SDL_FreeSurface(frame);
    if (!saved)
        Log::warning(tag, "cannot write screenshot " + path + ": " + IMG_GetError() + "; check the folder");
    return saved;
}

// Takes y up like the draw list: on a 600 pixel high screen y 0 reads SDL's row 599. Outside the
// screen or on failure the result is all zeros, which looks the same as a transparent black pixel.
SDL_Color RenderDevice::readPixel(int x, int y) {
    int w = width(), h = height();
    if (x < 0 || y < 0 || x >= w || y >= h) return {0, 0, 0, 0};
    SDL_Rect rect{x, h - 1 - y, 1, 1};
    std::array<std::uint8_t, 4> rgba{};
    // The 4 is the row length in bytes of a single pixel, and RGBA32 puts the bytes in the order
    // red, green, blue, alpha on any machine.
    if (SDL_RenderReadPixels(renderer_.get(), &rect, SDL_PIXELFORMAT_RGBA32, rgba.data(), 4) != 0)
        return {0, 0, 0, 0};
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

} // namespace engine
