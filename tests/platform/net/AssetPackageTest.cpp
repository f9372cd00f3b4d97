/*
 * Opens zip archives from memory and checks what the package lets a caller read, and what it
 * refuses. Small archives come from a zip builder; malformed ones are made by damaging its bytes,
 * falsifying a declared size or laying out headers by hand. Two kinds of failure are kept apart
 * throughout: a fault in the archive as a whole makes open return null, while a fault in one entry
 * only makes reading that entry return nullopt. Several cases also count log lines, so that each
 * failure is reported once.
 */
#include "platform/net/AssetPackage.h"

#include "platform/core/Log.h"
#include "support/ZipBytes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using engine::AssetPackage;

namespace {

using Entries = mira::test::ZipEntries;
using mira::test::localHeader;
using mira::test::makeZip;
using mira::test::withDirectory;

// Gathers log lines above Info for as long as it lives. The sink points back at this object, so
// the destructor has to remove it before the list is destroyed.
class LogCapture {
public:
    LogCapture() {
        id_ = engine::Log::addSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) lines.emplace_back(line);
        });
    }
    ~LogCapture() { engine::Log::removeSink(id_); }
    std::vector<std::string> lines;

private:
    int id_;
};

// Lookup is by the exact stored name: a missing folder, other letter case, a missing extension, a
// leading "./" or a doubled slash all miss.
TEST(AssetPackageTest, ReadsEntriesByExactName) {
    const std::string level = R"({"levelId":"g1-00-001aaaa"})";
    // The length is given because the bytes end in three zeros: eight signature bytes plus three
    // make 11, and a plain C string would stop at eight.
    const std::string picture("\x89PNG\r\n\x1a\n\0\0\0", 11);
    auto package = AssetPackage::open(
        makeZip({{"level.json", level}, {"Images/map.png", picture}, {"bom.txt", "\xEF\xBB\xBFhello"}}),
        "g1-00-001aaaa");
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->name(), "g1-00-001aaaa");
    EXPECT_EQ(package->entryNames(), (std::vector<std::string>{"level.json", "Images/map.png", "bom.txt"}));
    EXPECT_EQ(package->readText("level.json"), level);
    EXPECT_EQ(package->readBytes("Images/map.png"), picture);
    // readText drops a leading UTF-8 byte order mark, while readBytes returns the entry untouched.
    EXPECT_EQ(package->readText("bom.txt"), "hello");
    EXPECT_EQ(package->readBytes("bom.txt"), "\xEF\xBB\xBFhello");
    for (const char* near : {"map.png", "images/map.png", "Images/map", "./level.json", "Images//map.png"}) {
        SCOPED_TRACE(near);
        EXPECT_FALSE(package->contains(near));
        EXPECT_EQ(package->readBytes(near), std::nullopt);
    }
}

TEST(AssetPackageTest, UnloadKeepsWhatWasRead) {
    auto package = AssetPackage::open(makeZip({{"a.txt", std::string(5000, 'a')}}), "p");
    ASSERT_NE(package, nullptr);
    // Taken before unload and compared after it: the text must own its characters and not point
    // into the package.
    const auto text = package->readText("a.txt");
    package->unload();
    EXPECT_FALSE(package->isLoaded());
    // After unload a read gives nullopt, as for an absent entry, so the object may still be
    // called.
    EXPECT_EQ(package->readText("a.txt"), std::nullopt);
    EXPECT_TRUE(package->entryNames().empty());
    EXPECT_EQ(text, std::string(5000, 'a'));
}

TEST(AssetPackageTest, CorruptArchiveFailsWithOneLogLine) {
    const std::string good = makeZip({{"a.txt", "some text that is long enough"}, {"b.txt", "more"}});
    std::string badDirectory = good;
    // PK 01 02 marks a record of the zip's central directory. Changing its third byte spoils the
    // directory while the entries' own data stays intact.
    badDirectory[badDirectory.find("PK\x01\x02") + 2] = '\x09';
    // The end record closes the archive, so losing the last four bytes leaves it incomplete
    // although all the entry data is there.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a zip", "this is plain text, not an archive at all"},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"end record cut", good.substr(0, good.size() - 4)},
        {"damaged directory", badDirectory},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        LogCapture log;
        EXPECT_EQ(AssetPackage::open(bytes, "broken-pkg"), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        // rfind with position 0 can match only at the start, so this tests for the prefix.
        EXPECT_EQ(log.lines[0].rfind("PACKAGE: ", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find("broken-pkg"), std::string::npos);
    }
}

// Names that would climb out of a folder are kept as plain keys: they are listed and read exactly
// as stored, their shortened forms find nothing, and opening or reading creates no file.
TEST(AssetPackageTest, EscapingNamesAreJustNames) {
    namespace fs = std::filesystem;
    const Entries entries = {{"../x", "up"}, {"/abs", "root"}, {"a/../../b", "twice up"}};
    // The process id keeps runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("net-escape-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "a" / "b");
    const fs::path previous = fs::current_path();
    // Working two levels down means that a relative name written to disk would still land under
    // root, where the listing below sees it: "../x" would become a/x.
    fs::current_path(root / "a" / "b");

    auto package = AssetPackage::open(makeZip(entries), "escape");
    ASSERT_NE(package, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, data] : entries) {
        names.push_back(name);
        EXPECT_EQ(package->readBytes(name), data);
    }
    EXPECT_EQ(package->entryNames(), names);
    for (const char* normalised : {"x", "abs", "b", "../b", "a/b"})
        EXPECT_FALSE(package->contains(normalised));
    package.reset();

    // The working folder is process-wide, so it is put back for later tests, and before root is
    // deleted.
    fs::current_path(previous);
    std::vector<fs::path> written;
    for (const auto& item : fs::recursive_directory_iterator(root))
        written.push_back(item.path());
    // A folder is visited before its contents, so the order of these two is fixed.
    EXPECT_EQ(written, (std::vector<fs::path>{root / "a", root / "a" / "b"}));
    fs::remove_all(root);
}

// Both limits are inclusive. An entry of 1001 bytes against 1000 leaves the package open and only
// that entry unreadable; a total of 1500 + 1501 = 3001 against 3000 refuses the whole package.
TEST(AssetPackageTest, SizeLimits) {
    struct Case {
        const char* label;
        std::vector<std::size_t> sizes;
        AssetPackage::Limits limits;
        bool opens;
        std::vector<bool> readable;
    };
    const Case cases[] = {
        {"entry at the limit", {1000, 10}, {1000, 1 << 20}, true, {true, true}},
        {"entry over the limit", {1001, 10}, {1000, 1 << 20}, true, {false, true}},
        {"total at the limit", {1500, 1500}, {1 << 20, 3000}, true, {true, true}},
        {"total over the limit", {1500, 1501}, {1 << 20, 3000}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Entries entries;
        for (std::size_t size : c.sizes)
            entries.emplace_back(std::string("e").append(std::to_string(entries.size())),
                                 std::string(size, 'z'));
        auto package = AssetPackage::open(makeZip(entries), "limits", c.limits);
        ASSERT_EQ(package != nullptr, c.opens);
        // A refused package has no entries to read, and its readable list is empty, so indexing it
        // below would be out of range.
        if (!package) continue;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto bytes = package->readBytes(entries[i].first);
            EXPECT_EQ(bytes.has_value(), c.readable[i]) << entries[i].first;
            if (bytes) {
                EXPECT_EQ(*bytes, entries[i].second);
            }
        }
    }
}

// The first entry really holds 4000 bytes. Declaring 100 is too few and 8000 too many; either way
// its read fails, and the entry after it must still be readable.
TEST(AssetPackageTest, EntryWhoseDeclaredSizeLiesFailsAlone) {
    const std::string honest = "honest entry";
    for (std::uint32_t declared : {100u, 8000u}) {
        SCOPED_TRACE(declared);
        const std::string bytes = mira::test::withLyingFirstEntry(
            makeZip({{"liar", std::string(4000, 'L')}, {"honest", honest}}), declared);
        auto package = AssetPackage::open(bytes, "liar");
        ASSERT_NE(package, nullptr);
        // Starts after open, so the one line counted comes from the read.
        LogCapture log;
        EXPECT_EQ(package->readBytes("liar"), std::nullopt);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(package->readText("honest"), honest);
    }
}

TEST(AssetPackageTest, AHeadIsReadWithoutTheRestOfTheEntry) {
    // The text before the filler is 11 bytes long, which is the head asked for first below.
    const std::string picture = "\x89PNG header" + std::string(1 << 20, 'p');
    // The bomb inflates to a megabyte while it declares 100 bytes: its head is still just its head.
    auto package = AssetPackage::open(
        mira::test::withLyingFirstEntry(makeZip({{"bomb", picture}, {"short", "abc"}}), 100), "heads");
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->readHead("bomb", 11), picture.substr(0, 11));
    EXPECT_EQ(package->readHead("bomb", 1 << 20), picture.substr(0, 100)) << "never past the declared size";
    // Asking for more than the entry holds gives the whole entry and is no failure.
    EXPECT_EQ(package->readHead("short", 64), "abc");
    LogCapture log;
    EXPECT_EQ(package->readHead("absent", 64), std::nullopt);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AssetPackageTest, HandBuiltLayouts) {
    const std::string hello = "hello";
    const std::string world = "world!";
    const std::string helloHeader = localHeader("a.txt", hello) + hello;
    // An archive entry nested in another: the inner header and data become the outer entry's
    // content.
    const std::string inner = localHeader("inner", hello) + hello;
    const std::string outer = localHeader("outer", inner) + inner;
    // The second entry starts where the first one's header and data end.
    const auto second = static_cast<std::uint32_t>(helloHeader.size());
    struct Case {
        const char* label;
        std::string bytes;
        bool opens;
    };
    // Entries must not share bytes or names. The nested entry's offset is 30 + 5: a zip local
    // header has 30 fixed bytes, then the five letters of "outer", and the outer data begins
    // there.
    const Case cases[] = {
        {"separate entries",
         withDirectory(helloHeader + localHeader("b.txt", world) + world,
                       {{"a.txt", hello, 0}, {"b.txt", world, second}}),
         true},
        {"two entries at one offset", withDirectory(helloHeader, {{"a.txt", hello, 0}, {"a.txt", hello, 0}}),
         false},
        {"an entry inside another's data",
         withDirectory(outer, {{"outer", inner, 0}, {"inner", hello, static_cast<std::uint32_t>(30 + 5)}}),
         false},
        {"duplicate names",
         withDirectory(helloHeader + localHeader("a.txt", world) + world,
                       {{"a.txt", hello, 0}, {"a.txt", world, second}}),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        auto package = AssetPackage::open(c.bytes, "hand-built");
        ASSERT_EQ(package != nullptr, c.opens);
        if (package) {
            EXPECT_EQ(package->readText("a.txt"), hello);
            EXPECT_EQ(package->readText("b.txt"), world);
        } else {
            EXPECT_EQ(log.lines.size(), 1u);
        }
    }
}

} // namespace
