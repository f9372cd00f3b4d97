/*
 * Loads level JSON, both as plain text and by name out of a zip package, and checks the return
 * code (0 or -1) together with what the load leaves in the static levelData and layouts tables.
 * Because those tables are static, they outlive each call and each test, so every test starts with
 * its own load or seeds the table itself. The layout test goes one step further: after a load,
 * UseLayout swaps item rectangles in levelData by the index of a set in layouts, so the load has
 * to come first.
 */
#include "level/LoadLevelJson.h"

#include "content/ContentFixtures.h"

#include "platform/net/AssetPackage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the names in stored order, so that comparing two vectors checks the order as well as the
// content.
std::vector<std::string> names() {
    std::vector<std::string> out;
    out.reserve(LoadLevelJson::levelData.size());
    for (const auto& [name, rect] : LoadLevelJson::levelData)
        out.push_back(name);
    return out;
}

TEST(LoadLevelJsonTest, KeepsFileOrderAcrossGroupsWhateverTheGroupNames) {
    // Neither the groups (map, zeta, alpha) nor the items inside zeta (pear, apple) are in
    // alphabetical order. A reader that sorted its keys would put kiwi before pear, or apple
    // before pear, and fail.
    const char* spread = R"({"skins": {"default": {
        "map": {"background": {"x": 2000, "y": 2000, "width": 4000, "height": 4000}},
        "zeta": {"pear": {"x": 10, "y": 20, "width": 30, "height": 40}, "apple": {"x": 1, "y": 2, "width": 3, "height": 4}},
        "alpha": {"kiwi": {"x": 5.5, "y": 6, "width": 7, "height": 8}}}}})";
    // The same four items in the same order under a single group: the grouping must leave no trace
    // in the result.
    const char* oneGroup = R"({"skins": {"default": {"all": {
        "background": {"x": 2000, "y": 2000, "width": 4000, "height": 4000},
        "pear": {"x": 10, "y": 20, "width": 30, "height": 40}, "apple": {"x": 1, "y": 2, "width": 3, "height": 4},
        "kiwi": {"x": 5.5, "y": 6, "width": 7, "height": 8}}}}})";
    const std::vector<std::string> expected{"background", "pear", "apple", "kiwi"};
    for (const char* text : {spread, oneGroup}) {
        ASSERT_EQ(LoadLevelJson::LoadLevelText(text), 0);
        EXPECT_EQ(names(), expected);
        ASSERT_NE(LoadLevelJson::find("kiwi"), nullptr);
        // 5.5 has an exact binary form, so the rectangles can be compared without a tolerance.
        EXPECT_EQ(*LoadLevelJson::find("kiwi"), engine::Rect(5.5f, 6, 7, 8));
    }
}

TEST(LoadLevelJsonTest, RejectsWhatIsNotAWellFormedLevelFile) {
    struct Case {
        const char* what;
        const char* text;
        // Entries left in levelData after the failed load. The repeated name keeps 1, since the
        // first cup was already stored when the second one ended the load.
        size_t keptItems;
    };
    const Case cases[] = {
        {"not JSON", "{ nope", 0},
        {"an array", "[1, 2]", 0},
        {"a repeated name", R"({"skins": {"default": {"a": {"cup": {"x": 1, "y": 1, "width": 1, "height": 1}},
            "b": {"cup": {"x": 2, "y": 2, "width": 2, "height": 2}}}}})",
         1},
        {"a text for a number",
         R"({"skins": {"default": {"a": {"cup": {"x": "1", "y": 1, "width": 1, "height": 1}}}}})", 0},
        {"a number past float",
         R"({"skins": {"default": {"a": {"cup": {"x": 1e300, "y": 1, "width": 1, "height": 1}}}}})", 0},
    };
    for (const auto& c : cases) {
        // Seeds an entry that no file contains. A load that gave up before clearing the table
        // would leave size 1 where the rows for unusable input expect 0.
        LoadLevelJson::levelData = {{"stale", {}}};
        EXPECT_EQ(LoadLevelJson::LoadLevelText(c.text), -1) << c.what;
        EXPECT_EQ(LoadLevelJson::levelData.size(), c.keptItems) << c.what;
    }
}

TEST(LoadLevelJsonTest, ReadsTheLevelFileOfItsNameFromThePackage) {
    const std::string file =
        R"({"skins": {"default": {"a": {"cup": {"x": 1, "y": 2, "width": 3, "height": 4}}}}})";
    // The entry's path carries the level name twice, as folder and as file name, and LoadLevel has
    // to reach it from the name alone.
    auto package = engine::AssetPackage::open(
        contenttest::makeZip({{"Assets/Game1/Resources/g1-x/g1-x.json", file}}), "g1-x");
    ASSERT_TRUE(package);
    EXPECT_EQ(LoadLevelJson::LoadLevel("g1-x", *package), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"cup"});
    // A level that the package does not hold fails, and it also drops the cup of the load before
    // it rather than leaving the old level in place.
    EXPECT_EQ(LoadLevelJson::LoadLevel("g1-other", *package), -1);
    EXPECT_TRUE(LoadLevelJson::levelData.empty());
}

TEST(LoadLevelJsonTest, ReplayLayoutsKeepTheItemsOrderAndSizesOrAreSkipped) {
    // Three items on a 4000 x 4000 map; a layout set places them elsewhere.
    auto file = [](const std::string& layouts) {
        // The raw text ends with default closed but skins and the root still open, so layouts
        // lands beside default and has to begin with its own comma; the final braces close the two
        // open objects.
        return R"({"skins": {"default": {"map": {"background": {"x": 2000, "y": 2000, "width": 4000, "height": 4000}},
            "a": {"pear": {"x": 500, "y": 500, "width": 200, "height": 200},
                  "apple": {"x": 1000, "y": 500, "width": 300, "height": 300}},
            "b": {"kiwi": {"x": 1500, "y": 500, "width": 200, "height": 200}}})" +
               layouts + "}}";
    };
    // The set lists the items backwards and in a single group, so the order checked after
    // UseLayout can only come from the default skin.
    const std::string moved = R"("other": {"kiwi": {"x": 3000, "y": 3000, "width": 200, "height": 200},
        "apple": {"x": 2000, "y": 3000, "width": 300, "height": 300}, "pear": {"x": 1000, "y": 3000, "width": 200, "height": 200}})";
    ASSERT_EQ(LoadLevelJson::LoadLevelText(file(R"(, "layout1": {)" + moved + "}")), 0);
    ASSERT_EQ(LoadLevelJson::layouts.size(), 1u);
    // A copy, since levelData itself is what UseLayout may change.
    const auto before = LoadLevelJson::levelData;
    // One set is loaded, so index 1 is just past the end: refused, with nothing moved.
    EXPECT_FALSE(LoadLevelJson::UseLayout(1));
    EXPECT_EQ(LoadLevelJson::levelData, before);
    ASSERT_TRUE(LoadLevelJson::UseLayout(0));
    EXPECT_EQ(names(), (std::vector<std::string>{"background", "pear", "apple", "kiwi"}))
        << "the file's order";
    EXPECT_EQ(*LoadLevelJson::find("apple"), engine::Rect(2000, 3000, 300, 300));
    // The set does not name the background, which therefore keeps its own place.
    EXPECT_EQ(*LoadLevelJson::find("background"), engine::Rect(2000, 2000, 4000, 4000));

    struct Case {
        const char* what;
        std::string set;
    };
    // Each row breaks one rule. With x and y as centres, kiwi spans 2900 to 3100 and an apple at
    // 2900 spans 2750 to 3050, so they overlap; a kiwi at 3950 reaches 4050 on a map 4000 wide.
    // For the extra item, substr cuts the brace that closes the group, and the plum text puts it
    // back.
    const Case skipped[] = {
        {"an item missing", R"("g": {"kiwi": {"x": 3000, "y": 3000, "width": 200, "height": 200},
            "apple": {"x": 2000, "y": 3000, "width": 300, "height": 300}})"},
        {"an item the level does not have",
         moved.substr(0, moved.size() - 1) +
             R"(, "plum": {"x": 100, "y": 3800, "width": 100, "height": 100}})"},
        {"a size changed", R"("g": {"kiwi": {"x": 3000, "y": 3000, "width": 250, "height": 200},
            "apple": {"x": 2000, "y": 3000, "width": 300, "height": 300}, "pear": {"x": 1000, "y": 3000, "width": 200, "height": 200}})"},
        {"two items over each other", R"("g": {"kiwi": {"x": 3000, "y": 3000, "width": 200, "height": 200},
            "apple": {"x": 2900, "y": 3000, "width": 300, "height": 300}, "pear": {"x": 1000, "y": 3000, "width": 200, "height": 200}})"},
        {"an item off the map", R"("g": {"kiwi": {"x": 3950, "y": 3000, "width": 200, "height": 200},
            "apple": {"x": 2000, "y": 3000, "width": 300, "height": 300}, "pear": {"x": 1000, "y": 3000, "width": 200, "height": 200}})"},
        {"a place without its numbers",
         R"("g": {"kiwi": {"x": 3000}, "apple": {"x": 2000, "y": 3000, "width": 300,
            "height": 300}, "pear": {"x": 1000, "y": 3000, "width": 200, "height": 200}})"},
    };
    for (const Case& c : skipped) {
        SCOPED_TRACE(c.what);
        // The bad set is skipped alone: the level and a good set beside it stay.
        ASSERT_EQ(LoadLevelJson::LoadLevelText(
                      file(R"(, "layout1": {)" + c.set + R"(}, "layout2": {)" + moved + "}")),
                  0);
        EXPECT_EQ(names(), (std::vector<std::string>{"background", "pear", "apple", "kiwi"}));
        EXPECT_EQ(LoadLevelJson::layouts.size(), 1u);
    }
    // Only sets named as layouts count; an old file has none and replays as it is.
    ASSERT_EQ(LoadLevelJson::LoadLevelText(file(R"(, "winter": {)" + moved + "}")), 0);
    // The loads before this one left a set in layouts, so an empty table also shows that a load
    // clears the old sets.
    EXPECT_TRUE(LoadLevelJson::layouts.empty());
    ASSERT_EQ(LoadLevelJson::LoadLevelText(file("")), 0);
    EXPECT_TRUE(LoadLevelJson::layouts.empty());
}

} // namespace
