// Builds real content into a scratch folder and checks what the game relies on.
#include "CharacterBuilder.h"
#include "Context.h"
#include "HouseBuilder.h"
#include "LevelBuilder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>
#include <zip.h>

namespace {

using namespace artgen;
namespace fs = std::filesystem;
using nlohmann::ordered_json;

ordered_json readJsonFile(const fs::path& p) {
    std::ifstream in(p);
    return ordered_json::parse(in, nullptr, false);
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // one folder per process: ctest runs each case as its own process, possibly in parallel
        root = fs::temp_directory_path() / ("artgen-content-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        ctx = new Context();
        ctx->out = FileOut(root.string());
        ctx->house = readJsonFile(fs::path(ARTGEN_DATA_DIR) / "house.json");
        ctx->characters = readJsonFile(fs::path(ARTGEN_DATA_DIR) / "characters.json");
        ctx->emojiTable = readJsonFile(fs::path(ARTGEN_DATA_DIR) / "emoji.json");
        ready = ctx->fonts.open() && ctx->emoji.open("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
        for (const auto& e : ctx->emojiTable["emoji"])
            ctx->emoji.load(static_cast<char32_t>(std::stoul(e["cp"].get<std::string>(), nullptr, 16)));
    }
    static void TearDownTestSuite() {
        delete ctx;
        ctx = nullptr;
        fs::remove_all(root);
    }
    void SetUp() override {
        ASSERT_TRUE(ready) << "fonts missing: install fonts-noto-color-emoji, fonts-noto-cjk, fonts-dejavu";
    }

    static inline fs::path root;
    static inline Context* ctx = nullptr;
    static inline bool ready = false;
};

struct Rect {
    std::string name;
    double x, y, w, h;
};

// Unpacks the level file and the names of the pictures of a level package.
bool readPackage(const std::string& bytes, const std::string& level, ordered_json& doc,
                 std::set<std::string>& names) {
    zip_error_t error;
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) return false;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.insert(zip_get_name(archive, i, 0));
    const std::string jsonPath = "Assets/Game1/Resources/" + level + "/" + level + ".json";
    zip_file_t* f = zip_fopen(archive, jsonPath.c_str(), 0);
    if (!f) return false;
    std::string text;
    char buf[4096];
    for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    zip_fclose(f);
    zip_close(archive);
    doc = ordered_json::parse(text, nullptr, false);
    return doc.is_object();
}

TEST_F(ContentTest, LevelPackagesHoldFindableItemsThatNeverOverlap) {
    LevelBuilder levels(*ctx);
    ASSERT_GE(levels.levels().size(), 21u);
    for (size_t index : {size_t{0}, levels.levels().size() - 1}) {
        const LevelBuilder::Level& level = levels.levels()[index];
        cairo_surface_destroy(levels.buildLevel(level));
        const std::string bytes = readFile(root / "server/resource/inookfind/test/Android" / level.name);
        ordered_json doc;
        std::set<std::string> names;
        ASSERT_TRUE(readPackage(bytes, level.name, doc, names)) << level.name;
        std::vector<Rect> items;
        bool background = false;
        for (const auto& [group, members] : doc["skins"]["default"].items())
            for (const auto& [name, r] : members.items()) {
                EXPECT_TRUE(names.count("Assets/Game1/Resources/" + level.name + "/" + name + ".png"))
                    << name;
                if (name == "background") {
                    background = r["width"] == 4000 && r["height"] == 4000 && items.empty();
                    continue;
                }
                items.push_back({name, r["x"], r["y"], r["width"], r["height"]});
            }
        EXPECT_TRUE(background) << "the map comes first and is 4000 x 4000";
        EXPECT_GE(items.size(), 12u);
        EXPECT_LE(items.size(), 30u);
        std::set<std::string> unique;
        for (size_t i = 0; i < items.size(); ++i) {
            const Rect& a = items[i];
            EXPECT_TRUE(unique.insert(a.name).second) << a.name;
            EXPECT_GE(a.w, 150);
            EXPECT_LE(a.w, 330);
            EXPECT_GE(a.x - a.w / 2, 0);
            EXPECT_LE(a.x + a.w / 2, 4000);
            EXPECT_GE(a.y - a.h / 2, 400) << "above the item bar";
            EXPECT_LE(a.y + a.h / 2, 3600) << "below the top bar";
            for (size_t j = i + 1; j < items.size(); ++j) {
                const Rect& b = items[j];
                const bool apart =
                    std::abs(a.x - b.x) >= (a.w + b.w) / 2 || std::abs(a.y - b.y) >= (a.h + b.h) / 2;
                EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
            }
        }
        if (index == 0) {
            // drawing the same level again gives the same bytes
            cairo_surface_destroy(levels.buildLevel(level));
            EXPECT_EQ(readFile(root / "server/resource/inookfind/test/Android" / level.name), bytes);
        }
    }
}

TEST_F(ContentTest, CataloguesListThePackagedLevelsAndBothVariantsTheSameSet) {
    LevelBuilder levels(*ctx);
    levels.writeCatalogues();
    const ordered_json packaged = readJsonFile(root / "packaged/Config/levelJsonChina.json");
    const ordered_json a = readJsonFile(root / "server/resource/file/nookfind/seekrow_level_1.0a.json");
    const ordered_json b = readJsonFile(root / "server/resource/file/nookfind/seekrow_level_1.0b.json");
    ASSERT_GE(packaged.size(), 20u);
    ASSERT_LE(a.size(), packaged.size() + 5);
    for (size_t i = 0; i < packaged.size(); ++i)
        EXPECT_EQ(a[i]["name"], packaged[i]["name"]);
    std::multiset<std::string> setA, setB;
    for (const auto& e : a)
        setA.insert(e["name"].get<std::string>());
    for (const auto& e : b)
        setB.insert(e["name"].get<std::string>());
    EXPECT_EQ(setA, setB);
    EXPECT_NE(a, b);
}

TEST_F(ContentTest, HouseLayoutHasEveryLookAsSpriteAndRecord) {
    HouseBuilder(*ctx, false).build();
    const ordered_json layout = readJsonFile(root / "packaged/Config/locaPostion.json");
    const std::string prefix = layout["skeleton"]["images"];
    const auto& skin = layout["skins"]["default"];
    int furniture = 0;
    for (const auto& slot : ctx->house["slots"]) {
        const auto& looks = slot["looks"];
        if (slot["kind"] == "furniture" && slot.value("canClick", false)) {
            ++furniture;
            EXPECT_GE(looks.size(), 3u) << slot["name"];
            EXPECT_LE(looks.size(), 5u) << slot["name"];
        }
        for (size_t i = 0; i < looks.size(); ++i) {
            const std::string look = looks[i];
            EXPECT_TRUE(fs::exists(root / "packaged" / (prefix + look + ".png"))) << look;
            EXPECT_TRUE(fs::exists(root / "packaged/Images" / (look + ".png"))) << look;
            ASSERT_TRUE(skin.contains(look)) << look;
            // only a slot's own record makes a furniture object
            EXPECT_EQ(skin[look][look].contains("canClick"), i == 0) << look;
        }
    }
    EXPECT_GE(furniture, 30);
    EXPECT_TRUE(fs::exists(root / "packaged/Images/defaultSprite.png"));
    EXPECT_TRUE(skin.contains("1loushafa0"));
}

TEST_F(ContentTest, CharacterSkeletonsHaveTheirAnimationsAndPictures) {
    CharacterBuilder(*ctx).build();
    for (const auto& c : ctx->characters["characters"]) {
        const ordered_json doc =
            readJsonFile(root / "packaged" / (c["skeleton"].get<std::string>() + ".json"));
        ASSERT_TRUE(doc.is_object());
        std::vector<std::string> wanted = {c["idle"], c["walk"], c["lock"], c["unlock"], c["completed"]};
        for (const auto& a : c["click"])
            wanted.push_back(a);
        for (const std::string& a : wanted)
            EXPECT_TRUE(doc["animations"].contains(a)) << a;
        const std::string prefix = doc["skeleton"]["images"];
        std::set<std::string> attachments;
        for (const auto& [slot, atts] : doc["skins"]["default"].items())
            for (const auto& [name, value] : atts.items()) {
                attachments.insert(name);
                EXPECT_TRUE(fs::exists(root / "packaged" / (prefix + name + ".png"))) << name;
            }
        for (const auto& [anim, body] : doc["animations"].items()) {
            if (!body.contains("slots")) continue;
            for (const auto& [slot, timelines] : body["slots"].items()) {
                if (!timelines.contains("attachment")) continue;
                for (const auto& key : timelines["attachment"]) {
                    if (key["name"].is_null()) continue;
                    EXPECT_TRUE(attachments.count(key["name"])) << anim << " " << key["name"];
                }
            }
        }
    }
}

} // namespace
