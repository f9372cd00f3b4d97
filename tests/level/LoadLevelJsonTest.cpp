#include "level/LoadLevelJson.h"

#include "content/ContentFixtures.h"

#include "platform/net/AssetPackage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> names() {
    std::vector<std::string> out;
    out.reserve(LoadLevelJson::levelData.size());
    for (const auto& [name, rect] : LoadLevelJson::levelData)
        out.push_back(name);
    return out;
}

TEST(LoadLevelJsonTest, KeepsFileOrderAcrossGroupsWhateverTheGroupNames) {
    const char* spread = R"({"skins": {"default": {
        "map": {"background": {"x": 2000, "y": 2000, "width": 4000, "height": 4000}},
        "zeta": {"pear": {"x": 10, "y": 20, "width": 30, "height": 40}, "apple": {"x": 1, "y": 2, "width": 3, "height": 4}},
        "alpha": {"kiwi": {"x": 5.5, "y": 6, "width": 7, "height": 8}}}}})";
    const char* oneGroup = R"({"skins": {"default": {"all": {
        "background": {"x": 2000, "y": 2000, "width": 4000, "height": 4000},
        "pear": {"x": 10, "y": 20, "width": 30, "height": 40}, "apple": {"x": 1, "y": 2, "width": 3, "height": 4},
        "kiwi": {"x": 5.5, "y": 6, "width": 7, "height": 8}}}}})";
    const std::vector<std::string> expected{"background", "pear", "apple", "kiwi"};
    for (const char* text : {spread, oneGroup}) {
        ASSERT_EQ(LoadLevelJson::LoadLevelText(text), 0);
        EXPECT_EQ(names(), expected);
        ASSERT_NE(LoadLevelJson::find("kiwi"), nullptr);
        EXPECT_EQ(*LoadLevelJson::find("kiwi"), engine::Rect(5.5f, 6, 7, 8));
    }
}

TEST(LoadLevelJsonTest, RejectsWhatIsNotAWellFormedLevelFile) {
    struct Case {
        const char* what;
        const char* text;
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
        LoadLevelJson::levelData = {{"stale", {}}};
        EXPECT_EQ(LoadLevelJson::LoadLevelText(c.text), -1) << c.what;
        EXPECT_EQ(LoadLevelJson::levelData.size(), c.keptItems) << c.what;
    }
}

TEST(LoadLevelJsonTest, ReadsTheLevelFileOfItsNameFromThePackage) {
    const std::string file = R"({"skins": {"default": {"a": {"cup": {"x": 1, "y": 2, "width": 3, "height": 4}}}}})";
    auto package = engine::AssetPackage::open(
        contenttest::makeZip({{"Assets/Game1/Resources/g1-x/g1-x.json", file}}), "g1-x");
    ASSERT_TRUE(package);
    EXPECT_EQ(LoadLevelJson::LoadLevel("g1-x", *package), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"cup"});
    EXPECT_EQ(LoadLevelJson::LoadLevel("g1-other", *package), -1);
    EXPECT_TRUE(LoadLevelJson::levelData.empty());
}

} // namespace
