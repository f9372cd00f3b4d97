#include "platform/net/PackageCache.h"

#include "platform/core/Log.h"
#include "platform/net/AssetPackage.h"
#include "support/TestFolder.h"
#include "support/ZipBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::PackageCache;

class PackageCacheTest : public testing::Test {
protected:
    void SetUp() override {
        // The cache makes its own folder.
        root_ = mira::test::freshTestFolder("package-cache");
        dir_ = root_ / "cache";
    }
    void TearDown() override { fs::remove_all(root_); }
    // A package of about `bytes` bytes (stored, not deflated, so the size is what it says).
    static std::string package(const std::string& text, std::size_t bytes = 100) {
        return mira::test::makeZip({{"level.json", text}, {"filler", std::string(bytes, 'x')}}, false);
    }
    // Marks a kept package as last used `ago` in the past.
    void usedAgo(const PackageCache& cache, const std::string& name, std::chrono::seconds ago) {
        fs::last_write_time(fs::path(cache.folder()) / (name + ".zip"),
                            fs::file_time_type::clock::now() - ago);
    }
    fs::path root_, dir_;
};

TEST_F(PackageCacheTest, KeepsPackagesWholeByPlainName) {
    const PackageCache cache(dir_.string());
    EXPECT_FALSE(cache.contains("g1-01-kitchen"));
    EXPECT_EQ(cache.open("g1-01-kitchen"), nullptr);
    ASSERT_TRUE(cache.store("g1-01-kitchen", package("kitchen")));
    EXPECT_TRUE(cache.contains("g1-01-kitchen"));
    auto opened = cache.open("g1-01-kitchen");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->name(), "g1-01-kitchen");
    EXPECT_EQ(opened->readText("level.json"), "kitchen");
    // Stored again: the new bytes replace the old, and nothing half-written is left beside them.
    ASSERT_TRUE(cache.store("g1-01-kitchen", package("kitchen v2")));
    EXPECT_EQ(cache.open("g1-01-kitchen")->readText("level.json"), "kitchen v2");
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().extension(), ".zip");

    struct Name {
        std::string name;
        bool valid;
    };
    const Name names[] = {
        {"g1-01-kitchen", true}, {"a.b_c-D9", true}, {"", false},          {"../escape", false},
        {"a/b", false},          {".hidden", false}, {"two words", false}, {std::string(129, 'a'), false},
        {"/etc/passwd", false}};
    for (const Name& n : names) {
        EXPECT_EQ(PackageCache::isValidName(n.name), n.valid) << n.name;
        if (!n.valid) {
            EXPECT_FALSE(cache.store(n.name, package("x"))) << n.name;
            EXPECT_FALSE(cache.contains(n.name)) << n.name;
        }
    }
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape.zip"));
}

TEST_F(PackageCacheTest, AKeptFileThatIsNoPackageIsRemovedWhenOpened) {
    const PackageCache cache(dir_.string());
    ASSERT_TRUE(cache.store("g1-02-livingroom", package("room")));
    const fs::path file = dir_ / "g1-02-livingroom.zip";
    const auto size = fs::file_size(file);
    fs::resize_file(file, size / 2); // cut short, as a full disk would leave it
    int warnings = 0;
    const int sink = engine::Log::addSink([&](engine::LogLevel level, std::string_view) {
        if (level != engine::LogLevel::Info) ++warnings;
    });
    EXPECT_EQ(cache.open("g1-02-livingroom"), nullptr);
    engine::Log::removeSink(sink);
    EXPECT_GE(warnings, 1);
    EXPECT_FALSE(cache.contains("g1-02-livingroom")) << "downloaded again next time";
}

TEST_F(PackageCacheTest, TheLeastRecentlyUsedGoFirstOverTheBound) {
    const std::string one = package("a", 1000);
    const PackageCache cache(dir_.string(), 3 * one.size() + 10);
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(cache.store(name, package(name, 1000)));
    usedAgo(cache, "a", std::chrono::seconds(300));
    usedAgo(cache, "b", std::chrono::seconds(200));
    usedAgo(cache, "c", std::chrono::seconds(100));
    ASSERT_NE(cache.open("a"), nullptr); // a is used again: b is now the oldest
    ASSERT_TRUE(cache.store("d", package("d", 1000)));
    EXPECT_TRUE(cache.contains("a"));
    EXPECT_FALSE(cache.contains("b"));
    EXPECT_TRUE(cache.contains("c"));
    EXPECT_TRUE(cache.contains("d"));
    EXPECT_LE(cache.totalBytes(), 3 * one.size() + 10);
    // A package larger than the whole bound is still kept: it is the one about to be played.
    const PackageCache tiny(dir_.string(), 10);
    ASSERT_TRUE(tiny.store("e", package("e", 1000)));
    EXPECT_TRUE(tiny.contains("e"));
    EXPECT_FALSE(tiny.contains("a"));
}

} // namespace
