#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// The software device's own drawing of pictures, rects and textured triangles straight into its 32-bit target
// (ARGB8888, or XRGB8888 whose top byte nothing reads). It gives the pixels SDL's software renderer gives for
// the same draws (the same nearest texels and the same blend arithmetic: equal in practice, never more than 2
// levels a channel apart) at a fraction of the cost: opaque runs are copied, transparent ones skipped, the
// rest blended eight or four pixels at a time, and a scaled copy reads only the part that shows. Draws it
// does not take (returns false) are left to SDL.
class Blitter {
public:
    // Pixels per block of a picture's coverage map.
    static constexpr int blockPixels = 16;
    enum Coverage : std::uint8_t { Transparent, Opaque, Mixed };

    // ARGB8888 pixels to draw from.
    struct Picture {
        const std::uint32_t* pixels = nullptr;
        int pitchPixels = 0;
        int width = 0, height = 0;
        // Every alpha is 255.
        bool opaque = false;
        // What each block of blockPixels pixels of a row holds, rows coverageStride(width) bytes apart;
        // null: unknown (each four pixels are looked at as they are drawn).
        const std::uint8_t* coverage = nullptr;
    };
    static int coverageStride(int width) { return (width + blockPixels - 1) / blockPixels; }
    // The coverage map of a picture (see Picture::coverage).
    static std::vector<std::uint8_t> coverageOf(const std::uint32_t* pixels, int pitchPixels, int width,
                                                int height);

    // Draws into this surface from now on; false (and off) unless it is 32-bit ARGB8888 or XRGB8888 that
    // needs no locking. Null turns it off.
    bool setTarget(SDL_Surface* surface);
    bool isOn() const { return pixels_ != nullptr; }
    // Target pixels; null: the whole target.
    void setClip(const SDL_Rect* clip);

    // The picture's source rect (clipped to the picture as SDL clips it) on the destination rect, scaled
    // to it, multiplied by the colour; blended, or copied when blend is false. False when it is not taken:
    // a scaled copy that the clip rect cuts inside the target, which SDL samples differently.
    bool copy(const Picture& picture, SDL_Rect source, const SDL_Rect& destination, SDL_Color color,
              bool blend);
    // The rect in the colour, blended or stored as it is.
    void fill(const SDL_Rect& rect, SDL_Color color, bool blend);
    // The whole target in the colour, whatever the clip.
    void clear(SDL_Color color);
    // Textured triangles as SDL_RenderGeometry draws them on the software renderer at scale 1 with the
    // viewport at the origin: the same pixels inside (its top-left rule on half pixels), the same texels
    // and the same blend, every vertex in the colour. False (nothing drawn) when it is not taken: a pair
    // of triangles that SDL would draw as a rect copy, points so far out that SDL's sums overflow, or
    // texture coordinates that SDL refuses or that would read past the picture.
    bool triangles(const Picture& picture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                   int indexCount, SDL_Color color, bool blend);

private:
    // A triangle corner: on the target in half pixels, on the picture in texels.
    struct Corner {
        SDL_Point target, source;
    };
    void triangle(const Picture& picture, Corner c0, Corner c1, Corner c2, SDL_Color color, bool blend);

    std::uint32_t* row(int y) const { return pixels_ + std::ptrdiff_t(y) * pitchPixels_; }

    std::uint32_t* pixels_ = nullptr;
    int pitchPixels_ = 0;
    int width_ = 0, height_ = 0;
    SDL_Rect clip_{};
    // A scaled copy's source column for each destination column, and one row of its texels.
    std::vector<int> columns_;
    std::vector<std::uint32_t> gathered_;
    std::vector<Corner> corners_;
};

} // namespace engine
