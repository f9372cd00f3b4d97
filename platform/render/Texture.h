#pragma once
#include "platform/render/Blitter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// A picture that can be drawn. It keeps its pixels on the CPU (an ARGB8888 surface) and uploads them to a
// device on first draw, so textures can be made before any device exists and survive a device change.
// On a software renderer that lends it its pixels (lendPixels), the upload holds the only copy: the CPU
// one is freed and pixels() reads the device's, until the renderer gives them back (reclaimPixels).
// A texture that failed to load is empty: a valid object that draws nothing.
class Texture {
public:
    // Largest width or height accepted, in pixels; bigger pictures are refused from their header.
    static constexpr int maxSidePixels = 4096;

    // PNG or JPEG file. Empty texture and one log line on failure.
    static std::shared_ptr<Texture> loadFile(const std::string& path);
    // PNG or JPEG bytes in memory; name is only for the log.
    static std::shared_ptr<Texture> loadBytes(std::span<const std::uint8_t> bytes, std::string_view name);
    // The same without logging, safe on a worker thread: null and the reason in error on failure.
    static std::shared_ptr<Texture> decodeBytes(std::span<const std::uint8_t> bytes, std::string_view name,
                                                std::string& error);
    // Takes ownership of the surface (freed even on failure). Null gives an empty texture.
    static std::shared_ptr<Texture> adoptSurface(SDL_Surface* surface);
    static std::shared_ptr<Texture> empty();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return surface_ == nullptr; }
    // Every pixel has alpha 255 (found when the picture was decoded): drawn without blending.
    bool isOpaque() const { return opaque_; }
    // The pixels, ARGB8888 (alpha outlines, variants, tests); null when empty. Read only.
    const SDL_Surface* pixels() const { return surface_; }
    // The same picture at half the width and height, filtered ahead (by the art tool): a device draws
    // it instead wherever the picture shows at half its size or less, which is faster and does not
    // alias. Null when there is none.
    const std::shared_ptr<Texture>& halfSize() const { return halfSize_; }
    void setHalfSize(std::shared_ptr<Texture> half) { halfSize_ = std::move(half); }
    // A smaller copy whose longer side is at most maxSidePixels, each pixel the average of the block it
    // covers (a thumbnail); a plain copy when it is no larger, empty when this one is.
    std::shared_ptr<Texture> downscaled(int maxSidePixels) const;
    // Writes the pixels as a PNG file; false (logged) when empty or the file cannot be written.
    bool savePng(const std::string& path) const;

    // The picture on this renderer, uploaded on first use; null when empty or the upload failed.
    SDL_Texture* textureFor(const std::shared_ptr<SDL_Renderer>& renderer);
    // The same shape in plain white with the picture's alpha (highlight flash); made on first use.
    SDL_Texture* silhouetteFor(const std::shared_ptr<SDL_Renderer>& renderer);
    // Plain white with alpha 255 - the picture's alpha (shaped holes: opaque parts stay clear); made on
    // first use.
    SDL_Texture* inverseAlphaFor(const std::shared_ptr<SDL_Renderer>& renderer);
    // How a picture keeps being drawn: the part of it, the size on screen and the colour it is multiplied by.
    struct SteadyDraw {
        int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0; // texture pixels
        int width = 0, height = 0;                                       // screen pixels
        std::uint32_t rgb = 0xFFFFFF;
        bool operator==(const SteadyDraw&) const = default;
    };
    // That part at that size with that colour baked in, sampled as SDL's scaled copy samples it, once the
    // same draw has been asked for over steadyFrames frames in a row (a size or colour that keeps changing
    // stays a per-draw scale and colour modulation); null until then, and for draws it does not pay for.
    // frame counts the device's frames.
    SDL_Texture* steadyFor(const std::shared_ptr<SDL_Renderer>& renderer, const SteadyDraw& draw,
                           std::uint64_t frame);
    // The pixels for a software device's own blitter, with their coverage map (made on first use);
    // no pixels when empty.
    Blitter::Picture blitPicture();
    // The same of the draw steadyFor baked last, while it lives on a software renderer that lent it its
    // pixels; no pixels otherwise.
    Blitter::Picture steadyBlitPicture() const;
    // Frees a baked draw that has not been asked for a while (call with plain draws).
    void releaseIdleSteady(std::uint64_t frame);
    static constexpr std::uint64_t steadyFrames = 3;

    // A software renderer whose uploads may hold a texture's only copy of its pixels; it must call
    // reclaimPixels before it is destroyed.
    static void lendPixels(SDL_Renderer* renderer);
    // Gives every texture whose pixels live in this renderer a CPU copy again.
    static void reclaimPixels(SDL_Renderer* renderer);

    // Width and height from a PNG or JPEG header without decoding; false when the header is not readable.
    static bool readImageSize(std::span<const std::uint8_t> bytes, int& width, int& height);

private:
    // A device-side copy, tied to the renderer that owns it. SDL frees a renderer's textures with it,
    // so an upload whose renderer is gone is forgotten, never destroyed twice.
    struct Upload {
        std::weak_ptr<SDL_Renderer> renderer;
        SDL_Texture* texture = nullptr;
        bool failed = false;
        // A view of the texture's own pixels, where they are the only copy (a baked draw's).
        SDL_Surface* view = nullptr;
    };

    enum class Variant : std::uint8_t { Picture, Silhouette, InverseAlpha, Steady };

    explicit Texture(SDL_Surface* surface);
    // Takes the surface in ARGB8888; null and the reason in error on failure.
    static std::shared_ptr<Texture> adopt(SDL_Surface* surface, std::string& error);
    SDL_Texture* uploadFor(Upload& upload, const std::shared_ptr<SDL_Renderer>& renderer, Variant variant);
    static void release(Upload& upload);
    // Uploads the picture as the software renderer's streaming texture and keeps a view into its pixels
    // instead of the CPU copy; null when it cannot.
    SDL_Texture* uploadLendingPixels(SDL_Renderer* renderer);
    // A CPU copy again of pixels that live in an upload.
    void takePixelsBack();
    // steadyBaked_ drawn into a surface of its own (caller frees); null on failure.
    SDL_Surface* bakeSteady() const;

    SDL_Surface* surface_ = nullptr;
    std::shared_ptr<Texture> halfSize_;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    // surface_ views the pixels of this renderer's upload.
    SDL_Renderer* pixelsLentTo_ = nullptr;
    Upload picture_;
    Upload silhouette_;
    Upload inverseAlpha_;
    Upload steady_;
    SteadyDraw steadyBaked_;     // what steady_ holds
    SteadyDraw steadyCandidate_; // asked for lately, and since which frame
    std::uint64_t steadyCandidateSince_ = 0;
    std::uint64_t steadyLastUse_ = 0;
    // Blitter coverage maps of the picture (made on first use) and of the baked draw in steady_.view.
    std::vector<std::uint8_t> coverage_;
    std::vector<std::uint8_t> steadyCoverage_;
};

} // namespace engine
