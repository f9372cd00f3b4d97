/*
 * Opens the four text faces with FreeType, wraps each for cairo, and picks one for a text by its
 * bytes and weight.
 */
#include "FontSet.h"

#include <cairo-ft.h>
#include <cstdio>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace artgen {

namespace {
struct FaceFile {
    const char* path;
    int index;
};
// Index 2 of the CJK collections is the Simplified Chinese face.
const FaceFile faceFiles[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2},
};
} // namespace

FontSet::~FontSet() {
    // the cairo faces go before the FreeType faces they draw with
    for (auto& f : faces)
        f.reset();
    // Slots stay null from the face where open() gave up.
    for (auto* f : ftFaces)
        if (f) FT_Done_Face(static_cast<FT_Face>(f));
    if (library) FT_Done_FreeType(static_cast<FT_Library>(library));
}

bool FontSet::open() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) return false;
    library = lib;
    // faceFiles follows the order of the Face enum, so i means the same face in both.
    for (int i = 0; i < FaceCount; ++i) {
        FT_Face f = nullptr;
        if (FT_New_Face(lib, faceFiles[i].path, faceFiles[i].index, &f)) {
            std::fprintf(stderr, "ARTGEN: cannot open font %s, install the DejaVu and Noto CJK fonts\n",
                         faceFiles[i].path);
            return false;
        }
        ftFaces[i] = f;
        // Cairo does not take over the FreeType face, so ftFaces keeps it for the destructor.
        faces[i].reset(cairo_ft_font_face_create_for_ft_face(f, 0));
    }
    return true;
}

FontSet::Face FontSet::pick(const std::string& text, bool bold) {
    // In UTF-8 each byte of a non-ASCII character is 0x80 or more, so the first such byte settles
    // it; an empty text gets a Latin face.
    for (unsigned char c : text)
        if (c >= 0x80) return bold ? ChineseBold : Chinese;
    return bold ? LatinBold : Latin;
}

} // namespace artgen
