/*
 * Runs resource lookup against a small tree with two roots and a file just outside them, to check
 * the search order and that no path leads out of the roots. The roots are shared by the process,
 * so the fixture saves and restores them.
 */
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Resources::roots();
        base_ = std::filesystem::temp_directory_path() / ("mira-res-" + std::to_string(::getpid()));
        std::filesystem::create_directories(base_ / "gen/Config");
        std::filesystem::create_directories(base_ / "src/Config");
        // The same name under both roots with different text, so the text read tells which root
        // was searched first.
        write(base_ / "gen/Config/both.json", "generated");
        write(base_ / "src/Config/both.json", "authored");
        write(base_ / "src/Config/only.txt", "text");
        // This file exists one level above both roots, so "../secret" would find it if parent
        // steps were followed. The refusal is therefore more than a missing file.
        write(base_ / "secret.json", "outside");
        Resources::setRoots({(base_ / "gen").string(), (base_ / "src").string()});
    }
    void TearDown() override {
        Resources::setRoots(saved_);
        std::filesystem::remove_all(base_);
    }
    static void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
    std::vector<std::string> saved_;
    std::filesystem::path base_;
};

TEST_F(ResourcesTest, RootsAreSearchedInOrderWithoutExtensions) {
    EXPECT_EQ(Resources::loadText("Config/both").value_or(""), "generated");
    EXPECT_EQ(Resources::loadText("Config/only").value_or(""), "text");
    EXPECT_FALSE(Resources::loadText("Config/missing").has_value());
}

TEST_F(ResourcesTest, PathsCannotLeaveTheRoots) {
    for (const char* bad : {"../secret", "Config/../../secret", "/etc/passwd", "Config\\..\\..\\secret", ""})
        EXPECT_FALSE(Resources::loadText(bad).has_value()) << bad;
}

} // namespace
