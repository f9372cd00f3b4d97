/*
 * Checks where the program finds its content, how resource files are read, how the system language
 * follows from the locale variables, and which addresses are refused. The content path and the
 * environment belong to the whole process, so the tests that change them put them back for those
 * that follow.
 */
#include "platform/core/Paths.h"
#include "platform/core/Device.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using engine::Device;
using engine::Paths;
using engine::Resources;
namespace fs = std::filesystem;

namespace {

TEST(PathsTest, ContentIsFoundBesideTheProgram) {
    // Test programs live in <build>/bin like mira, and the build tree has the installed layout.
    EXPECT_TRUE(fs::is_regular_file(fs::path(Paths::programFolder()) / "test_platform_core"));
    const fs::path content = Paths::contentPath();
    EXPECT_EQ(content.filename(), "mira-home");
    EXPECT_TRUE(fs::is_regular_file(content / "resources/Settings/build.json"));
    // The search roots in use are the ones derived from the content folder, not a separate
    // setting.
    EXPECT_EQ(Resources::roots(), Resources::rootsUnder(content.string()));
    EXPECT_TRUE(Resources::loadText("UIPanelType").has_value());
}

TEST(PathsTest, TheContentFolderCanBeChosen) {
    const std::string before = Paths::contentPath();
    const fs::path other = fs::temp_directory_path() / ("mira-content-" + std::to_string(::getpid()));
    fs::create_directories(other / "resources/Config");
    // The unnamed stream closes at the end of the statement, so the text is on disk before it is
    // loaded.
    std::ofstream(other / "resources/Config/only.json") << "elsewhere";
    // The slash at the end is dropped from the stored path. The resource roots move along: the new
    // file is found and UIPanelType no longer is.
    Paths::setContentPath(other.string() + "/");
    EXPECT_EQ(Paths::contentPath(), other.string());
    EXPECT_EQ(Resources::loadText("Config/only").value_or(""), "elsewhere");
    EXPECT_FALSE(Resources::loadText("UIPanelType").has_value());
    Paths::setContentPath("");
    EXPECT_EQ(Paths::contentPath(), before);
    EXPECT_TRUE(Resources::loadText("UIPanelType").has_value());
    fs::remove_all(other);
}

TEST(PathsTest, ReadFileReadsEveryByteOrNothing) {
    const fs::path dir = fs::temp_directory_path() / ("mira-read-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // More than 64 KiB, so a reader that works in blocks needs several. The pattern repeats every
    // 251 bytes, which fits no power-of-two block, so a lost or doubled block shows. It also holds
    // zero bytes, which must not end the text.
    std::string bytes(70000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    std::ofstream(dir / "blob.bin", std::ios::binary) << bytes;
    std::ofstream(dir / "empty.txt").close();
    EXPECT_EQ(Resources::readFile((dir / "blob.bin").string()), bytes);
    // An empty file is a success with no text, and so differs from a missing one.
    EXPECT_EQ(Resources::readFile((dir / "empty.txt").string()), std::string());
    EXPECT_FALSE(Resources::readFile((dir / "missing").string()).has_value());
    EXPECT_FALSE(Resources::readFile(dir.string()).has_value()); // a folder is no file
    fs::remove_all(dir);
}

// The system language from the preferred locales (SDL's list), with the POSIX message overrides first.
TEST(DeviceTest, SystemLanguageFromThePreferredLocales) {
    // LC_ALL goes before LC_MESSAGES, and that before LANG. With LANG at "C", the first entry of
    // LANGUAGE decides, so "fr_FR:de" gives French. Where no variable names a language, the result
    // is English.
    struct Case {
        const char *lcAll, *lcMessages, *lang, *language;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", nullptr, "ChineseSimplified"},
        {nullptr, nullptr, "en_GB.UTF-8", nullptr, "English"},
        {nullptr, "ja_JP.UTF-8", "en_GB.UTF-8", nullptr, "Japanese"},
        {"zh_TW.UTF-8", "ja_JP.UTF-8", "en_GB.UTF-8", nullptr, "ChineseTraditional"},
        {nullptr, nullptr, "C", "fr_FR:de", "French"},
        {"C", "POSIX", nullptr, nullptr, "English"},
        {nullptr, nullptr, nullptr, nullptr, "English"},
    };
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::string saved[4];
    // An unset variable and an empty one are different states, so whether it was set is kept
    // beside the value.
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
    }
    for (const auto& c : cases) {
        // The same order as names, since both are read with one index. A null entry unsets its
        // variable, which keeps the machine's own locale out of the case.
        const char* values[] = {c.lcAll, c.lcMessages, c.lang, c.language};
        for (int i = 0; i < 4; ++i)
            values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
        EXPECT_EQ(Device::systemLanguage(), c.expected) << (c.lang ? c.lang : "-");
    }
    for (int i = 0; i < 4; ++i)
        had[i] ? ::setenv(names[i], saved[i].c_str(), 1) : ::unsetenv(names[i]);
}

TEST(DeviceTest, OnlyWebPagesOpen) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://x"})
        EXPECT_FALSE(Device::openUrl(url)) << url;
}

} // namespace
