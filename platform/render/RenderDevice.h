#pragma once
#include "platform/core/Math.h"
#include "platform/render/Blitter.h"
#include "platform/render/DrawList.h"

#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where frames are drawn: a real window or an off-screen surface, both through one SDL_Renderer code path
// (on SDL's software renderer, copies, rects and textured triangles through our own Blitter into the same
// pixels).
// Screen coordinates are pixels with the origin at the bottom left.
// A frame: beginFrame, execute (any number of lists), then saveScreenshot/readPixel if wanted, endFrame.
class RenderDevice {
public:
    // Window with an accelerated renderer, or the software one when that fails. Null and one log line when
    // no window can be opened (no display), so the caller can fall back to createOffscreen.
    static std::unique_ptr<RenderDevice> createWindow(const std::string& title, int width, int height,
                                                      bool resizable);
    // Surface in the pictures' own format (ARGB8888), which the blitter draws into; software renderer,
    // needs no video subsystem. Null only on bad sizes.
    static std::unique_ptr<RenderDevice> createOffscreen(int width, int height);

    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;
    ~RenderDevice();

    // Drawable size in pixels; follows window resizes.
    int width() const;
    int height() const;
    bool isWindow() const { return window_ != nullptr; }
    // Null for the off-screen device.
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    // Sets the window's icon from a packaged PNG picture; false (logged) without a window or picture.
    bool setWindowIcon(std::string_view resourcePath);
    // Name of the SDL renderer in use ("software", "opengl", ...).
    std::string rendererName() const;

    // Clears to the colour unless told that the frame covers the whole screen itself.
    void beginFrame(Color clearColor, bool clear = true);
    void execute(const DrawList& list);
    // Uploads pictures that are not on screen yet (those a cover hides, say) until about budgetMs of
    // wall time is spent, so that the frame which shows them does not upload them all at once.
    void uploadAhead(const std::vector<std::shared_ptr<Texture>>& textures, double budgetMs);
    // Shows the frame in the window; the off-screen surface keeps it.
    void endFrame();

    // The current frame as a PNG. For a window, call it before endFrame (presenting discards the back
    // buffer).
    bool saveScreenshot(const std::string& path);
    // One pixel of the current frame, bottom-left origin; transparent black outside the screen.
    SDL_Color readPixel(int x, int y);
    // The current frame as an RGBA32 surface (caller frees), null on failure.
    SDL_Surface* readFrame();

    // What the frame since beginFrame has drawn: copies, fills and triangle lists sent to SDL, and the
    // screen pixels they cover (each counted once per draw, clipped to the screen and clip rect), and the
    // copies drawn from a baked picture (steady size and colour).
    struct FrameStats {
        int draws = 0;
        double pixels = 0;
        int bakedDraws = 0;
    };
    const FrameStats& frameStats() const { return stats_; }

private:
    RenderDevice(SDL_Window* window, SDL_Surface* target, SDL_Renderer* renderer);

    // False when the command's clip rect leaves nothing to draw.
    bool setClip(const DrawList::Command& command, int screenHeight);
    void drawQuad(const DrawList::Command& command, SDL_Texture* texture, float screenHeight);
    // The part of a quad inside its disc clip, as triangles.
    void drawInDisc(const DrawList::Command& command, SDL_Texture* texture, float screenHeight);
    void drawRadial(const DrawList::Command& command, SDL_Texture* texture, float screenHeight);
    void drawOverlay(const DrawList::Command& command, SDL_Texture* texture, float screenHeight);
    // The cover inside an ellipse or picture hole, over the four rects around it.
    void drawShapedHole(const DrawList::Command& command, float screenHeight);
    // White with a clear disc (alpha 0) inscribed, at least sidePixels wide up to the largest size made.
    const std::shared_ptr<Texture>& inverseDisc(float sidePixels);
    void drawAxisAligned(const DrawList::Command& command, SDL_Texture* texture, float screenHeight);

    // An unturned quad drawn as a copy (or a filled rect), SDL coordinates.
    struct Quad {
        SDL_FRect destination{};
        SDL_Rect source{};
        bool wholeTexture = true;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
    };
    // Draws the quad, or else vertices_/indices_, once, and again with the white silhouette for a flash.
    void submit(const DrawList::Command& command, SDL_Texture* texture, const Quad* quad = nullptr);
    // Submits vertices_ as a fan of triangles about the first one.
    void submitFan(const DrawList::Command& command, SDL_Texture* texture);
    // pixels: the texture's, for the blitter; null leaves the draw to SDL.
    void draw(SDL_Texture* texture, const Blitter::Picture* pixels, SDL_Color color, SDL_BlendMode blend,
              const Quad* quad);
    // Lands what SDL holds back, before the blitter draws over it.
    void flushSdl();
    // The blitter's take of a draw; false leaves it to SDL.
    bool blit(const Blitter::Picture* pixels, SDL_Color color, SDL_BlendMode blend, const Quad& quad);
    // The blitter's take of vertices_/indices_ with a picture; false leaves them to SDL.
    bool blitTriangles(const Blitter::Picture& pixels, SDL_Color color, SDL_BlendMode blend);
    // The picture of a copy that keeps its size and colour, baked at that size and colour (so SDL blits it
    // unscaled and unmodulated); null while it is not steady or not worth it.
    SDL_Texture* steadyPicture(const DrawList::Command& command, const Quad& quad, SDL_Color color);
    void countPixels(const Quad* quad);

    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr; // off-screen only
    std::shared_ptr<SDL_Renderer> renderer_;
    // On SDL's software renderer, copies, rects and textured triangles are drawn by our own blitter into
    // the same pixels (the off-screen surface or the window's); SDL draws the rest (plain triangles, flips,
    // additive blends).
    bool software_ = false;
    Blitter blitter_;
    // SDL may hold drawing back until it is flushed, which must land before the blitter's next.
    bool sdlQueued_ = false;
    bool clipActive_ = false;
    SDL_Rect clipRect_{};
    FrameStats stats_;
    std::uint64_t frame_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // 128, 256, 512 and 1024 texels wide, each made on first use.
    std::array<std::shared_ptr<Texture>, 4> inverseDiscs_;
};

} // namespace engine
