#pragma once
#include <cairo.h>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace artgen {

// Writes generated files under the content root; paths are relative to it.
class FileOut {
public:
    explicit FileOut(std::string rootDir) : root(std::move(rootDir)) {}
    const std::string& rootDir() const { return root; }
    bool writeBytes(const std::string& path, const std::string& bytes) const;
    bool writeJson(const std::string& path, const nlohmann::ordered_json& doc, int indent = 1) const;
    bool writePng(const std::string& path, cairo_surface_t* surface) const;
    // A picture at path + ".jpg" when every pixel is opaque and the JPEG is the smaller file (it also
    // decodes faster), else at path + ".png"; the other one goes, so no stale copy shadows it.
    bool writePicture(const std::string& path, cairo_surface_t* surface) const;
    static bool makeDirs(const std::string& dir);
    // PNG bytes of a surface, for files that go into zips.
    static std::string encodePng(cairo_surface_t* surface);
    // JPEG bytes of a surface (its colour; alpha is dropped), without chroma subsampling.
    static std::string encodeJpeg(cairo_surface_t* surface, int quality = 90);
    static bool isOpaque(cairo_surface_t* surface);
    // The smaller of the two encodings for a picture going into a zip: the bytes and ".png" or ".jpg".
    static std::pair<std::string, const char*> encodePicture(cairo_surface_t* surface);

private:
    std::string root;
};

} // namespace artgen
