/*
 * Turns colour glyphs of a font into cairo pictures and paints them at a chosen place, size and
 * turn. A face has to be opened before a code point can be loaded, and loading copies the glyph's
 * pixels into the cache. Drawing looks the picture up there and paints nothing for a code point
 * that was not loaded.
 */
#include "EmojiSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace artgen {

EmojiSet::~EmojiSet() {
    cache.clear();
    // The face goes first: releasing the library also destroys its faces.
    if (face) FT_Done_Face(static_cast<FT_Face>(face));
    if (library) FT_Done_FreeType(static_cast<FT_Library>(library));
}

bool EmojiSet::open(const std::string& fontPath) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) return false;
    // Stored before the font is tried, so the destructor releases it even when the open below
    // fails.
    library = lib;
    FT_Face f = nullptr;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &f)) {
        std::fprintf(stderr, "ARTGEN: cannot open emoji font %s, install fonts-noto-color-emoji\n",
                     fontPath.c_str());
        return false;
    }
    face = f;
    if (f->num_fixed_sizes > 0) FT_Select_Size(f, 0);
    return true;
}

bool EmojiSet::load(char32_t codePoint) {
    if (cache.count(codePoint)) return true;
    FT_Face f = static_cast<FT_Face>(face);
    if (!f) return false;
    FT_UInt index = FT_Get_Char_Index(f, codePoint);
    if (index == 0) return false;
    if (FT_Load_Glyph(f, index, FT_LOAD_COLOR)) return false;
    if (f->glyph->format != FT_GLYPH_FORMAT_BITMAP) FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bm = f->glyph->bitmap;
    // Grey renderings are refused, and so are empty glyphs, which would make place() divide by
    // zero.
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return false;
    SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(bm.width),
                                                  static_cast<int>(bm.rows)));
    cairo_surface_t* s = picture.get();
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Rows are copied one by one because cairo's stride and FreeType's signed pitch may differ;
    // both hold premultiplied pixels of 4 bytes, so a row 100 wide takes 400.
    for (unsigned y = 0; y < bm.rows; ++y)
        std::memcpy(dst + std::size_t(y) * std::size_t(stride), bm.buffer + std::ptrdiff_t(y) * bm.pitch,
                    std::size_t(bm.width) * 4);
    cairo_surface_mark_dirty(s);
    cache[codePoint] = std::move(picture);
    return true;
}

cairo_surface_t* EmojiSet::picture(char32_t codePoint) const {
    auto it = cache.find(codePoint);
    return it == cache.end() ? nullptr : it->second.get();
}

namespace {
// Moves the origin to the picture's top left corner for a picture of the given size centred at (cx, cy) and
// turned; the caller restores.
void place(cairo_t* cr, cairo_surface_t* s, double cx, double cy, double size, double rotationDeg, double& x,
           double& y) {
    const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // The larger side becomes `size`: a 100 by 80 picture at size 50 gets k = 0.5 and covers 50 by
    // 40.
    const double k = size / std::max(w, h);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotationDeg * M_PI / 180.0);
    cairo_scale(cr, k, k);
    // In picture pixels from its centre, since the scale already applies.
    x = -w / 2;
    y = -h / 2;
}
} // namespace

void EmojiSet::draw(cairo_t* cr, char32_t codePoint, double cx, double cy, double size, double rotationDeg,
                    double alpha) const {
    cairo_surface_t* s = picture(codePoint);
    if (!s) return;
    double x, y;
    place(cr, s, cx, cy, size, rotationDeg, x, y);
    cairo_set_source_surface(cr, s, x, y);
    // Set after the source, because each new source brings a fresh pattern.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void EmojiSet::drawSilhouette(cairo_t* cr, char32_t codePoint, double cx, double cy, double size,
                              double rotationDeg, double r, double g, double b, double a) const {
    cairo_surface_t* s = picture(codePoint);
    if (!s) return;
    double x, y;
    place(cr, s, cx, cy, size, rotationDeg, x, y);
    cairo_set_source_rgba(cr, r, g, b, a);
    // The picture's alpha alone shapes the colour, so soft edges stay soft.
    cairo_mask_surface(cr, s, x, y);
    cairo_restore(cr);
}

} // namespace artgen
