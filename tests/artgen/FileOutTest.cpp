/*
 * Checks how transparency decides a picture's file format and how a rewrite under the same name
 * replaces the earlier file. Generated noise, opaque or half transparent, goes first through the
 * static encoders and then through a writer rooted in a temporary folder. Each write leaves its
 * file on disk for the next one, so the order of the writes is part of the test.
 */
#include "FileOut.h"
#include "CairoHandles.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using artgen::FileOut;
namespace fs = std::filesystem;

// A picture of fine noise (which PNG packs badly), opaque or with every alpha at 128.
artgen::SurfacePtr noise(bool opaque) {
    artgen::SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64));
    cairo_surface_t* s = picture.get();
    // Cairo wants a flush before its pixels are touched directly and a mark-dirty afterwards, or
    // it may go on using stale cached contents.
    cairo_surface_flush(s);
    std::uint32_t state = 7;
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < 64; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < 64; ++x) {
            // A fixed seed and wrapping unsigned arithmetic give the same noise on every run. The
            // top byte is used because the low bits of such a generator repeat quickly.
            state = state * 1664525u + 1013904223u;
            // ARGB32 holds premultiplied colour, so grey is scaled by alpha: a top byte of 200 at
            // alpha 128 becomes 200 * 128 / 255 = 100.
            const std::uint32_t alpha = opaque ? 255 : 128, grey = ((state >> 24) * alpha) / 255;
            row[x] = (alpha << 24) | (grey << 16) | (grey << 8) | grey;
        }
    }
    cairo_surface_mark_dirty(s);
    return picture;
}

// What goes where: an opaque picture as the smaller JPEG, one with alpha as PNG, and the other file of
// the same name gone.
TEST(FileOutTest, OpaquePicturesAreWrittenAsJpegWhereSmallerAndTheOtherCopyGoes) {
    const fs::path root = fs::temp_directory_path() / ("artgen-fileout-" + std::to_string(::getpid()));
    fs::remove_all(root);
    FileOut out(root.string());
    const artgen::SurfacePtr opaquePicture = noise(true), clearPicture = noise(false);
    cairo_surface_t* opaque = opaquePicture.get();
    cairo_surface_t* clear = clearPicture.get();
    EXPECT_TRUE(FileOut::isOpaque(opaque));
    EXPECT_FALSE(FileOut::isOpaque(clear));
    EXPECT_LT(FileOut::encodeJpeg(opaque).size(), FileOut::encodePng(opaque).size());
    EXPECT_STREQ(FileOut::encodePicture(opaque).second, ".jpg");
    EXPECT_STREQ(FileOut::encodePicture(clear).second, ".png");

    ASSERT_TRUE(out.writePicture("a/p", clear));
    EXPECT_TRUE(fs::exists(root / "a/p.png"));
    ASSERT_TRUE(out.writePicture("a/p", opaque));
    EXPECT_TRUE(fs::exists(root / "a/p.jpg"));
    EXPECT_FALSE(fs::exists(root / "a/p.png")) << "no stale PNG shadows the JPEG";
    ASSERT_TRUE(out.writePicture("a/p", clear));
    EXPECT_FALSE(fs::exists(root / "a/p.jpg"));
    const std::string jpeg = FileOut::encodeJpeg(opaque);
    EXPECT_EQ(jpeg.substr(0, 2), std::string("\xFF\xD8")) << "a JPEG stream";
    EXPECT_EQ(FileOut::encodeJpeg(opaque), jpeg) << "the same bytes every run";

    fs::remove_all(root);
}

} // namespace
