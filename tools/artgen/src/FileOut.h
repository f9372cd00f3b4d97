#pragma once
#include <cairo.h>
#include <nlohmann/json.hpp>
#include <string>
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
    static bool makeDirs(const std::string& dir);
    // PNG bytes of a surface, for files that go into zips.
    static std::string encodePng(cairo_surface_t* surface);

private:
    std::string root;
};

} // namespace artgen
