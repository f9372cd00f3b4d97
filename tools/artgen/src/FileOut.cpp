/*
 * Encodes cairo pictures and JSON and stores the bytes under one root folder. The write methods
 * all end in writeBytes, which creates the folders and skips files whose content is already the
 * same. For writePicture the PNG is made first, and an opaque picture is also tried as JPEG; the
 * smaller encoding decides the file's extension.
 */
#include "FileOut.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <jpeglib.h>

namespace artgen {

bool FileOut::makeDirs(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code decides, since create_directories returns false for a folder that already
    // exists.
    return !ec;
}

bool FileOut::writeBytes(const std::string& path, const std::string& bytes) const {
    // `path` has to be relative: joining an absolute one would drop the root.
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
    // Non-ASCII text stays UTF-8 instead of becoming escapes; dump throws on strings that are not
    // valid UTF-8.
    return writeBytes(path, doc.dump(indent, ' ', false) + "\n");
}

// Cairo hands over the PNG in pieces, in order; each is added to the string passed as closure.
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

bool FileOut::isOpaque(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) return true;
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return false;
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        // Stride counts bytes, so the row is found before the cast to 32-bit pixels, whose top
        // byte is alpha.
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

std::string FileOut::encodeJpeg(cairo_surface_t* surface, int quality) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // Needed before jpeg_create_compress, which may already report errors; the standard handler
    // ends the process on a fatal one.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Starting from null and 0, libjpeg allocates the buffer and enlarges it as needed; freeing it
    // is left to this function.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads the colour space set above and resets the other settings, so quality and sampling have
    // to follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Full chroma: flat drawn colours bleed at their edges when it is halved.
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> rgb(std::size_t(w) * 3);
    while (info.next_scanline < info.image_height) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t(info.next_scanline) * stride);
        for (int x = 0; x < w; ++x) {
            // Opaque pixels: premultiplied colour is the colour.
            rgb[std::size_t(x) * 3] = static_cast<unsigned char>(row[x] >> 16);
            // A pixel 0xFFE8707A becomes the bytes E8, 70, 7A.
            rgb[std::size_t(x) * 3 + 1] = static_cast<unsigned char>(row[x] >> 8);
            rgb[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(row[x]);
        }
        JSAMPROW line = rgb.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // `out` and `size` get their final values in jpeg_finish_compress, so the copy has to come
    // after it.
    std::string bytes(reinterpret_cast<const char*>(out), size);
    free(out);
    return bytes;
}

std::pair<std::string, const char*> FileOut::encodePicture(cairo_surface_t* surface) {
    std::string png = encodePng(surface);
    if (!isOpaque(surface)) return {std::move(png), ".png"};
    std::string jpeg = encodeJpeg(surface);
    // A tie keeps the PNG, which is lossless.
    if (jpeg.size() < png.size()) return {std::move(jpeg), ".jpg"};
    return {std::move(png), ".png"};
}

bool FileOut::writePicture(const std::string& path, cairo_surface_t* surface) const {
    auto [bytes, extension] = encodePicture(surface);
    std::error_code ec;
    // The error code keeps a failed removal from throwing; a missing file is no error at all.
    std::filesystem::remove(
        std::filesystem::path(root) / (path + (std::string(extension) == ".png" ? ".jpg" : ".png")), ec);
    return writeBytes(path + extension, bytes);
}

} // namespace artgen
