#include "FileOut.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace artgen {

bool FileOut::makeDirs(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

bool FileOut::writeBytes(const std::string& path, const std::string& bytes) const {
    std::filesystem::path full = std::filesystem::path(root) / path;
    makeDirs(full.parent_path().string());
    // Unchanged files keep their time stamps, so the game's own build does not see churn.
    {
        std::ifstream in(full, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return true;
        }
    }
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "ARTGEN: cannot write %s, check the output folder\n", full.string().c_str());
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool FileOut::writeJson(const std::string& path, const nlohmann::ordered_json& doc, int indent) const {
    return writeBytes(path, doc.dump(indent, ' ', false) + "\n");
}

static cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string FileOut::encodePng(cairo_surface_t* surface) {
    std::string bytes;
    cairo_surface_flush(surface);
    cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    return bytes;
}

bool FileOut::writePng(const std::string& path, cairo_surface_t* surface) const {
    return writeBytes(path, encodePng(surface));
}

} // namespace artgen
