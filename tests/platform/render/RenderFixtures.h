/*
 * Builds solid-coloured textures in memory, compares colours within a tolerance and supplies a
 * scratch folder for pictures written to disk. A test lays out cells with makeTexture, draws or
 * saves them, and checks the pixels it reads back with near. Callers of tempDir share one folder,
 * so their file names must differ.
 */
#pragma once
// Small pictures and pixel checks shared by the render tests.
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace rendertest {

// Picture of w x h cells, each cell a solid colour given row by row from the top; cellPixels per cell side.
inline std::shared_ptr<engine::Texture>
makeTexture(int columns, int rows, std::initializer_list<SDL_Color> cells, int cellPixels = 4) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, columns * cellPixels, rows * cellPixels, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    int i = 0;
    for (SDL_Color c : cells) {
        // Cells run left to right, then down: with 2 columns of 4 pixels, cell 3 starts at (4, 4).
        SDL_Rect r{(i % columns) * cellPixels, (i / columns) * cellPixels, cellPixels, cellPixels};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        ++i;
    }
    return engine::Texture::adoptSurface(s);
}

// Alpha is not compared, so a colour that differs only in alpha still passes.
inline ::testing::AssertionResult near(SDL_Color actual, SDL_Color expected, int tolerance = 3) {
    // The channels are widened to int, so 2 - 5 gives -3 and abs makes it 3, just within the
    // default tolerance.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
        return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                             << int(actual.b) << "), expected (" << int(expected.r) << ", "
                                             << int(expected.g) << ", " << int(expected.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

inline std::filesystem::path tempDir() {
    const char* root = std::getenv("MIRA_TEST_TMP");
    std::filesystem::path dir =
        std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) / "render";
    // An existing folder is no error here; one that cannot be created throws.
    std::filesystem::create_directories(dir);
    return dir;
}

constexpr SDL_Color black{0, 0, 0, 255};
constexpr SDL_Color white{255, 255, 255, 255};
constexpr SDL_Color red{255, 0, 0, 255};
constexpr SDL_Color green{0, 255, 0, 255};
constexpr SDL_Color blue{0, 0, 255, 255};
constexpr SDL_Color yellow{255, 255, 0, 255};

} // namespace rendertest
