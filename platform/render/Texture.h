#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// A picture that can be drawn. It keeps its pixels on the CPU (an ARGB8888 surface) and uploads them to a
// device on first draw, so textures can be made before any device exists and survive a device change.
// A texture that failed to load is empty: a valid object that draws nothing.
class Texture {
public:
    // Largest width or height accepted, in pixels; bigger pictures are refused from their header.
    static constexpr int maxSidePixels = 4096;

    // PNG or JPEG file. Empty texture and one log line on failure.
    static std::shared_ptr<Texture> loadFile(const std::string& path);
    // PNG or JPEG bytes in memory; name is only for the log.
    static std::shared_ptr<Texture> loadBytes(std::span<const std::uint8_t> bytes, std::string_view name);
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
    // CPU pixels, ARGB8888 (alpha outlines, tests); null when empty.
    const SDL_Surface* pixels() const { return surface_; }

    // The picture on this renderer, uploaded on first use; null when empty or the upload failed.
    SDL_Texture* textureFor(const std::shared_ptr<SDL_Renderer>& renderer);
    // The same shape in plain white with the picture's alpha (highlight flash); made on first use.
    SDL_Texture* silhouetteFor(const std::shared_ptr<SDL_Renderer>& renderer);
    // Plain white with alpha 255 - the picture's alpha (shaped holes: opaque parts stay clear); made on
    // first use.
    SDL_Texture* inverseAlphaFor(const std::shared_ptr<SDL_Renderer>& renderer);

    // Width and height from a PNG or JPEG header without decoding; false when the header is not readable.
    static bool readImageSize(std::span<const std::uint8_t> bytes, int& width, int& height);

private:
    // A device-side copy, tied to the renderer that owns it. SDL frees a renderer's textures with it,
    // so an upload whose renderer is gone is forgotten, never destroyed twice.
    struct Upload {
        std::weak_ptr<SDL_Renderer> renderer;
        SDL_Texture* texture = nullptr;
        bool failed = false;
    };

    enum class Variant : std::uint8_t { Picture, Silhouette, InverseAlpha };

    explicit Texture(SDL_Surface* surface);
    SDL_Texture* uploadFor(Upload& upload, const std::shared_ptr<SDL_Renderer>& renderer, Variant variant);
    static void release(Upload& upload);

    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    Upload picture_;
    Upload silhouette_;
    Upload inverseAlpha_;
};

} // namespace engine
