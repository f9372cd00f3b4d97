#pragma once
#include <cairo.h>
#include <memory>
#include <utility>

namespace artgen {

// Owning handles for cairo objects, so a picture, context or pattern goes when its scope ends.
template <auto Destroy>
struct CairoRelease {
    template <typename T>
    void operator()(T* object) const {
        Destroy(object);
    }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoRelease<cairo_surface_destroy>>;
using ContextPtr = std::unique_ptr<cairo_t, CairoRelease<cairo_destroy>>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoRelease<cairo_pattern_destroy>>;
using FontFacePtr = std::unique_ptr<cairo_font_face_t, CairoRelease<cairo_font_face_destroy>>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, CairoRelease<cairo_font_options_destroy>>;

// A picture being drawn: the surface and the context that draws on it. finish() ends the drawing and hands
// the picture over.
class Drawing {
public:
    explicit Drawing(SurfacePtr target) : picture(std::move(target)), context(cairo_create(picture.get())) {}
    cairo_t* cr() const { return context.get(); }
    cairo_surface_t* surface() const { return picture.get(); }
    SurfacePtr finish() {
        context.reset();
        return std::move(picture);
    }

private:
    SurfacePtr picture;
    ContextPtr context;
};

} // namespace artgen
