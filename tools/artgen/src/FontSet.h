#pragma once
#include "CairoHandles.h"

#include <cairo.h>
#include <string>

namespace artgen {

// Text faces for pictures: Noto Sans CJK (Chinese) and DejaVu (Latin), opened from their files.
class FontSet {
public:
    enum Face { Latin, LatinBold, Chinese, ChineseBold, FaceCount };
    ~FontSet();
    bool open();
    cairo_font_face_t* face(Face f) const { return faces[f].get(); }
    // Chooses the Chinese face when the text has any non-ASCII character.
    static Face pick(const std::string& text, bool bold);

private:
    void* library = nullptr;
    void* ftFaces[FaceCount] = {};
    FontFacePtr faces[FaceCount];
};

} // namespace artgen
