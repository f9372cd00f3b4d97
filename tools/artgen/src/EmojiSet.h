#pragma once
#include "CairoHandles.h"

#include <cairo.h>
#include <map>
#include <string>

namespace artgen {

// Colour emoji pictures from Noto Color Emoji's single bitmap strike, cached by code point.
// Load every code point before drawing from several threads; drawing only reads the cache.
class EmojiSet {
public:
    ~EmojiSet();
    bool open(const std::string& fontPath);
    // Loads a code point; false when the font has no picture for it.
    bool load(char32_t codePoint);
    bool has(char32_t codePoint) const { return cache.count(codePoint) != 0; }
    // Native strike picture (premultiplied ARGB), or null.
    cairo_surface_t* picture(char32_t codePoint) const;
    // Draws the emoji centred at (cx, cy), its larger side `size` long, rotated by degrees.
    void draw(cairo_t* cr, char32_t codePoint, double cx, double cy, double size, double rotationDeg,
              double alpha = 1.0) const;
    // Same placement as draw, filled with one colour (for shadows and silhouettes).
    void drawSilhouette(cairo_t* cr, char32_t codePoint, double cx, double cy, double size,
                        double rotationDeg, double r, double g, double b, double a) const;

private:
    void* library = nullptr;
    void* face = nullptr;
    std::map<char32_t, SurfacePtr> cache;
};

} // namespace artgen
