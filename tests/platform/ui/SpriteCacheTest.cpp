/*
 * Checks that pictures preloaded into the sprite cache come back decoded, prepared once each, and
 * shared between calls. Each test writes six small PNG files to its own folder, makes that folder
 * the only resource root and empties the cache, so nothing carries over through the static cache
 * or root list. The tests then preload, load and compare the pixels, or clear the cache while
 * pictures may still be on their way.
 */
#include "platform/ui/SpriteCache.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// "p" and the number, built in place (GCC 12 warns falsely on a concatenation here at -O2).
std::string pictureName(int i) {
    std::string name = std::to_string(i);
    name.insert(0, 1, 'p');
    return name;
}

// A resource root of its own with a few small pictures.
class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Resources::roots();
        // MIRA_TEST_TMP chooses the parent folder; without it the system's temporary folder is
        // used.
        const char* tmp = std::getenv("MIRA_TEST_TMP");
        // One folder a process: CTest runs the tests of this file side by side.
        dir_ = std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path().string()) /
               ("sprite-cache-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_ / "Pics");
        for (int i = 0; i < 6; ++i) {
            // Width and red value both follow the index, so a mixed-up picture shows: p3 is 11
            // pixels wide with red 120. Red peaks at 200 for p5 and still fits a byte.
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8 + i, 4, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(40 * i), 20, 30, 255));
            ASSERT_EQ(IMG_SavePNG(s, (dir_ / "Pics" / (pictureName(i) + ".png")).string().c_str()), 0);
            SDL_FreeSurface(s);
        }
        Resources::setRoots({dir_.string()});
        SpriteCache::clear();
    }
    void TearDown() override {
        // The cache is emptied while the folder and its root still exist; only then are the old
        // roots restored and the files deleted.
        SpriteCache::clear();
        Resources::setRoots(saved_);
        std::filesystem::remove_all(dir_);
    }
    std::vector<std::string> saved_;
    std::filesystem::path dir_;
};

TEST_F(SpriteCacheTest, PreloadedPicturesArriveDecodedAndPreparedOnceEach) {
    // Atomic, so that the count holds even when prepare runs on another thread.
    std::atomic<int> prepared{0};
    std::vector<std::string> paths;
    paths.reserve(7);
    for (int i = 0; i < 6; ++i)
        paths.push_back("Pics/" + pictureName(i));
    // A seventh path with no file behind it: prepare must not run for it, and preloading it must
    // not upset the other six.
    paths.push_back("Pics/missing");
    auto prepare = [&prepared](Sprite& sprite) {
        ++prepared;
        sprite.setOutline({{{0, 0}, {1, 0}, {1, 1}}});
    };
    SpriteCache::preload(paths, prepare);
    SpriteCache::preload(paths, prepare); // already on their way: nothing twice

    for (int i = 0; i < 6; ++i) {
        auto sprite = SpriteCache::load(paths[size_t(i)]);
        ASSERT_TRUE(sprite) << i;
        EXPECT_EQ(sprite->name(), pictureName(i));
        EXPECT_EQ(sprite->texture()->width(), 8 + i);
        EXPECT_TRUE(sprite->outline().has_value()) << "prepared where it was decoded";
        EXPECT_EQ(SpriteCache::load(paths[size_t(i)]), sprite) << "loaded once";
        EXPECT_EQ(SpriteCache::loadTexture(paths[size_t(i)]), sprite->texture());
        const SDL_Surface* px = sprite->texture()->pixels();
        Uint8 r, g, b, a;
        SDL_GetRGBA(static_cast<const Uint32*>(px->pixels)[0], px->format, &r, &g, &b, &a);
        EXPECT_EQ(std::tuple(r, g, b, a), std::tuple(Uint8(40 * i), 20, 30, 255)) << i;
    }
    // Six, not seven or twelve: the missing picture and the second preload add nothing. The count
    // is read after every load above has returned its sprite.
    EXPECT_EQ(prepared.load(), 6);

    std::vector<std::string> lines;
    // Added only now, so the single expected line must come from the load below and not from the
    // preloads above.
    int sink = Log::addSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(SpriteCache::load("Pics/missing"), nullptr);
    Log::removeSink(sink);
    EXPECT_EQ(lines.size(), 1u) << "a missing picture is reported by load, once";
}

TEST_F(SpriteCacheTest, ClearWaitsForPicturesOnTheirWay) {
    SpriteCache::preload({"Pics/p0", "Pics/p1", "Pics/p2"});
    SpriteCache::clear();
    auto sprite = SpriteCache::load("Pics/p1");
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->outline().has_value()) << "decoded anew, not prepared";
}

} // namespace
