/*
 * Checks that a finished archive is valid, keeps its entries in the order added and depends on
 * nothing but those entries. The bytes are read back with libzip, a reader independent of the
 * writer, and compared as an ordered list of names and contents.
 */
#include "ZipWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zip.h>

namespace {

using artgen::ZipWriter;

std::vector<std::pair<std::string, std::string>> readBack(const std::string& bytes) {
    std::vector<std::pair<std::string, std::string>> out;
    zip_error_t error;
    // The 0 leaves the buffer with the caller, so the bytes must outlive the archive opened on
    // them.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and closing releases it.
        zip_source_free(src);
        return out;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, i, 0, &st);
        zip_file_t* f = zip_fopen_index(archive, i, 0);
        std::string data(st.size, '\0');
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out.emplace_back(st.name, data);
    }
    zip_close(archive);
    return out;
}

TEST(ZipWriterTest, ArchiveReadsBackWithEveryEntryInOrder) {
    // The binary entry gives its length, 8 signature bytes + 2 zeros + 6 letters = 16, because a
    // plain literal would end at the first zero.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"Assets/Game1/Resources/lv/lv.json", "{\"skins\":{}}\n"},
        {"Assets/Game1/Resources/lv/background.png", std::string("\x89PNG\r\n\x1a\n\0\0binary", 16)},
        {"Assets/Game1/Resources/lv/empty.png", ""},
    };
    ZipWriter zip;
    for (const auto& [name, data] : entries)
        zip.add(name, data);
    EXPECT_EQ(readBack(zip.finish()), entries);
}

TEST(ZipWriterTest, SameEntriesGiveSameBytes) {
    ZipWriter a, b;
    for (ZipWriter* z : {&a, &b}) {
        z->add("one.txt", "first");
        z->add("two.txt", "second");
    }
    EXPECT_EQ(a.finish(), b.finish());
    ZipWriter reordered;
    reordered.add("two.txt", "second");
    reordered.add("one.txt", "first");
    EXPECT_NE(a.finish(), reordered.finish());
}

} // namespace
