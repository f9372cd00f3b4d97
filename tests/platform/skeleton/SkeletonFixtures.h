/*
 * Gives the skeleton tests one JSON skeleton with numbers that can be checked by hand, and scoped
 * helpers around the engine's shared state. parseFixture builds data straight from the JSON in
 * memory, LogCapture hooks the log for its lifetime, and ResourceRoot points resource lookup at a
 * temporary directory, which a test fills with writeText and writePng before loading from it. Both
 * scoped helpers undo their change in the destructor, so they work as locals of one test.
 */
#pragma once
// A small skeleton shared by the skeleton tests, and helpers to read the log and write pictures.
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/ui/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace skeletontest {

// root
//  └ arm   at (10, 0), turned 90°
//     └ hand at (20, 0), scale (2, 1)
// Slots back to front: "back" (body), "arm" (armpic, red at half alpha), "fx" (empty; "star" or "heart").
inline constexpr const char* kSkeletonJson = R"({
  "skeleton": {"images": "Test/", "width": 100, "height": 120},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "y": 0, "rotation": 90, "scaleX": 1, "scaleY": 1, "length": 20},
    {"name": "hand", "parent": "arm", "x": 20, "y": 0, "rotation": 0, "scaleX": 2, "scaleY": 1}
  ],
  "slots": [
    {"name": "back", "bone": "root", "attachment": "body", "color": "FFFFFFFF"},
    {"name": "arm", "bone": "arm", "attachment": "armpic", "color": "FF000080"},
    {"name": "fx", "bone": "hand", "color": "FFFFFFFF"}
  ],
  "skins": {
    "default": {
      "back": {"body": {"x": 0, "y": 5, "rotation": 0, "width": 40, "height": 60}},
      "arm": {"armpic": {"x": 10, "y": 0, "rotation": 90, "width": 20, "height": 8}},
      "fx": {"star": {"x": 0, "y": 0, "width": 10, "height": 10},
             "heart": {"x": 0, "y": 0, "width": 12, "height": 12, "path": "fx/heart"}}
    },
    "red": {"arm": {"armpic": {"x": 0, "y": 0, "width": 22, "height": 9}}}
  },
  "animations": {
    "wave": {"duration": 2,
      "bones": {
        "arm": {"rotate": [{"time": 2, "angle": 0}, {"time": 0, "angle": 0}, {"time": 1, "angle": 30}],
                "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 4, "y": -2}]},
        "hand": {"scale": [{"time": 0.5, "x": 1, "y": 1}, {"time": 1.5, "x": 3, "y": 0.5}]}
      },
      "slots": {
        "fx": {"attachment": [{"time": 0.5, "name": "star"}, {"time": 1.5, "name": null}]},
        "arm": {"color": [{"time": 0, "color": "FFFFFFFF"}, {"time": 1, "color": "00000000"}]}
      }},
    "pop": {"duration": 0.5, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}}},
    "idle": {"duration": 1, "bones": {"hand": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 10}]}}},
    "heart": {"duration": 1, "slots": {"fx": {"attachment": [{"time": 0, "name": "heart"}]}}}
  }
})";

inline std::shared_ptr<engine::SkeletonData> parseFixture() {
    return engine::SkeletonData::parse(kSkeletonJson, "fixture");
}

// Collects the warning and error lines logged while it lives.
struct LogCapture {
    // Grows in the order logged. Info lines are left out, so a test can count complaints without
    // ordinary messages upsetting the number.
    std::vector<std::string> lines;
    // Handle from addSink, needed to take this sink out again.
    int id = 0;
    LogCapture() {
        // The sink holds this object's address, hence no copying, and the destructor has to remove
        // it, or later log lines would be written into a dead vector. The line is copied into a
        // string because a string_view doesn't own its text.
        id = engine::Log::addSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) lines.emplace_back(line);
        });
    }
    ~LogCapture() { engine::Log::removeSink(id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

// A resource root of its own for one test; restores the roots and forgets cached data and pictures.
class ResourceRoot {
public:
    // Saves the old roots before replacing them. The directory name carries the process id, so
    // test processes running side by side don't share files. Within one process the name is the
    // same each time, so two of these must not live at once: the first to go would delete the
    // other's files.
    ResourceRoot() : saved_(engine::Resources::roots()) {
        const char* tmp = std::getenv("MIRA_TEST_TMP");
        dir_ = std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path().string()) /
               ("skeleton-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        engine::Resources::setRoots({dir_.string()});
        // Drops what was cached earlier, since an entry under the same path would hide the file
        // written here.
        clearCaches();
    }
    ~ResourceRoot() {
        engine::Resources::setRoots(saved_);
        // Data read from the temporary directory must not be served to a later test that asks for
        // the same path.
        clearCaches();
        std::filesystem::remove_all(dir_);
    }
    ResourceRoot(const ResourceRoot&) = delete;
    ResourceRoot& operator=(const ResourceRoot&) = delete;

    void writeText(const std::string& relative, const std::string& text) const {
        auto p = dir_ / relative;
        // An ofstream doesn't create directories, so a path like "Skeleton/t.json" needs its
        // parent made first.
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the caller goes on to load it.
        std::ofstream(p) << text;
    }
    // A solid picture of w x h pixels.
    void writePng(const std::string& relative, int w, int h) const {
        auto p = dir_ / relative;
        std::filesystem::create_directories(p.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
        // ASSERT_EQ returns from the function it stands in, which must therefore be void; a
        // failure ends this helper, not the calling test.
        ASSERT_EQ(IMG_SavePNG(s, p.string().c_str()), 0);
        SDL_FreeSurface(s);
    }

private:
    static void clearCaches() {
        engine::SkeletonData::clearCache();
        engine::SpriteCache::clear();
    }
    std::vector<std::string> saved_;
    std::filesystem::path dir_;
};

// Compares member by member with a tolerance, because the sine and cosine of 90° don't both come
// out exact in floating point.
inline void expectAffineNear(const engine::Affine2& actual, const engine::Affine2& expected,
                             float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.a, expected.a, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.c, expected.c, tolerance);
    EXPECT_NEAR(actual.d, expected.d, tolerance);
    EXPECT_NEAR(actual.tx, expected.tx, tolerance);
    EXPECT_NEAR(actual.ty, expected.ty, tolerance);
}

} // namespace skeletontest
