// Builds real content into a scratch folder and checks what the game relies on.
#include "CharacterBuilder.h"
#include "Context.h"
#include "HouseBuilder.h"
#include "LevelBuilder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <unistd.h>
#include <zip.h>

namespace {

using namespace artgen;
namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Parsing with exceptions off turns a missing or malformed file into a discarded value, which is
// not an object, instead of throwing.
ordered_json readJsonFile(const fs::path& p) {
    std::ifstream in(p);
    return ordered_json::parse(in, nullptr, false);
}

// A picture written as PNG, or as JPEG where that is smaller (opaque pictures).
bool pictureExists(const fs::path& withoutExtension) {
    // The extension is appended to the whole string, not swapped in, so a dot inside a picture's
    // name does no harm.
    return fs::exists(fs::path(withoutExtension.string() + ".png")) ||
           fs::exists(fs::path(withoutExtension.string() + ".jpg"));
}

// Binary mode keeps the bytes unchanged for the comparisons of whole packages. A missing file
// reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The context with its fonts and emoji pictures is loaded once for the suite and shared, as is the
// output folder. Each test builds the content it reads, so the tests do not depend on each other's
// order.
class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // one folder per process: ctest runs each case as its own process, possibly in parallel
        root = fs::temp_directory_path() / ("artgen-content-test-" + std::to_string(::getpid()));
        // A folder left behind by an earlier process with the same id would otherwise let old
        // files satisfy the checks.
        fs::remove_all(root);
        ctx = new Context();
        ctx->out = FileOut(root.string());
        ctx->house = readJsonFile(fs::path(ARTGEN_DATA_DIR) / "house.json");
        ctx->characters = readJsonFile(fs::path(ARTGEN_DATA_DIR) / "characters.json");
        ctx->emojiTable = readJsonFile(fs::path(ARTGEN_DATA_DIR) / "emoji.json");
        // The outcome is only recorded here; SetUp turns it into a failure of each test with a
        // hint on what to install.
        ready = ctx->fonts.open() && ctx->emoji.open("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
        // Code points are stored as hexadecimal text, hence base 16: "1f600" becomes 128512.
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

// x and y are the centre of the box, not a corner, so its left edge is x - w / 2. The checks of
// bounds and overlap both rely on this.
struct Rect {
    std::string name;
    double x, y, w, h;
};

// Unpacks the level file and the names of the pictures of a level package.
bool readPackage(const std::string& bytes, const std::string& level, ordered_json& doc,
                 std::set<std::string>& names) {
    zip_error_t error;
    // The 0 tells libzip not to free the buffer. The archive reads straight from the caller's
    // string, which has to stay alive until it is closed.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    // ZIP_CHECKCONS adds consistency checks on opening, so a damaged package is refused here and
    // not noticed later.
    zip_t* archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) return false;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.insert(zip_get_name(archive, i, 0));
    const std::string jsonPath = "Assets/Game1/Resources/" + level + "/" + level + ".json";
    zip_file_t* f = zip_fopen(archive, jsonPath.c_str(), 0);
    if (!f) return false;
    std::string text;
    char buf[4096];
    // zip_fread returns 0 at the end and a negative number on error, and both end the loop. Text
    // cut short by an error then fails to parse, so the function still returns false.
    for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    zip_fclose(f);
    zip_close(archive);
    doc = ordered_json::parse(text, nullptr, false);
    return doc.is_object();
}

// The items of one skin set of a level file, in file order; background says whether the map came first.
std::vector<Rect> itemsOf(const ordered_json& skin, bool& background) {
    std::vector<Rect> items;
    background = false;
    // A skin holds groups, and each group holds named records. ordered_json keeps the order of the
    // file, which the callers need to compare layouts item by item.
    for (const auto& [group, members] : skin.items())
        for (const auto& [name, r] : members.items()) {
            if (name == "background") {
                // Items found before the map leave the list non-empty and make this false, so the
                // flag covers both size and position. The map itself is never added to the items.
                background = r["width"] == 4000 && r["height"] == 4000 && items.empty();
                continue;
            }
            items.push_back({name, r["x"], r["y"], r["width"], r["height"]});
        }
    return items;
}

// Two boxes are apart when their centres differ, on at least one axis, by half the sum of their
// sizes. Boxes 200 wide at x 500 and 700 are 200 apart and need 200, so touching edges count as
// apart.
bool apart(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) >= (a.w + b.w) / 2 || std::abs(a.y - b.y) >= (a.h + b.h) / 2;
}

TEST_F(ContentTest, LevelPackagesHoldFindableItemsThatNeverOverlapInAnyLayout) {
    LevelBuilder levels(*ctx);
    ASSERT_GE(levels.levels().size(), 21u);
    // The first and the last level stand for the two ways of delivery: the first is also packaged
    // with the game, the last exists on the server only. The size check above guarantees that they
    // are different levels.
    for (size_t index : {size_t{0}, levels.levels().size() - 1}) {
        const LevelBuilder::Level& level = levels.levels()[index];
        LevelBuilder::Plan plan;
        // The plan is filled in while the level is drawn. It gives access to the decoys and to the
        // picture behind each item, which the checks further down need.
        levels.buildLevel(level, &plan);
        // On the server the package carries the bare level name, while the packaged copy has
        // ".zip" added.
        const std::string bytes = readFile(root / "server/resource/inookfind/test/Android" / level.name);
        ordered_json doc;
        std::set<std::string> names;
        ASSERT_TRUE(readPackage(bytes, level.name, doc, names)) << level.name;
        // The first layout and at least two for replays.
        std::vector<std::string> skins;
        for (const auto& [skin, groups] : doc["skins"].items())
            skins.push_back(skin);
        // The order matters as well as the names: layouts[0] below is the default layout, against
        // which the replays are compared.
        ASSERT_EQ(skins, (std::vector<std::string>{"default", "layout1", "layout2"})) << level.name;
        std::vector<std::vector<Rect>> layouts;
        for (const std::string& skin : skins) {
            SCOPED_TRACE(level.name + " " + skin);
            bool background = false;
            const std::vector<Rect> items = itemsOf(doc["skins"][skin], background);
            EXPECT_TRUE(background) << "the map comes first and is 4000 x 4000";
            const std::string map = "Assets/Game1/Resources/" + level.name + "/background";
            EXPECT_TRUE(names.count(map + ".png") || names.count(map + ".jpg")) << "the map may be a JPEG";
            EXPECT_GE(items.size(), 12u);
            EXPECT_LE(items.size(), 30u);
            std::set<std::string> unique;
            for (size_t i = 0; i < items.size(); ++i) {
                const Rect& a = items[i];
                // insert() reports false for a name already present, so a name used twice within
                // one layout fails here.
                EXPECT_TRUE(unique.insert(a.name).second) << a.name;
                EXPECT_TRUE(names.count("Assets/Game1/Resources/" + level.name + "/" + a.name + ".png"))
                    << a.name << ": items keep their alpha in PNG";
                EXPECT_GE(a.w, 150);
                EXPECT_LE(a.w, 330);
                // These checks use the edges of the box, not its centre. An item 200 wide may
                // stand at x 100, where its left edge is 0, but not at x 99. Vertically, strips of
                // 400 stay free at both ends, and y grows upwards.
                EXPECT_GE(a.x - a.w / 2, 0);
                EXPECT_LE(a.x + a.w / 2, 4000);
                EXPECT_GE(a.y - a.h / 2, 400) << "above the item bar";
                EXPECT_LE(a.y + a.h / 2, 3600) << "below the top bar";
                // Starting at i + 1 compares each pair once and never an item with itself.
                for (size_t j = i + 1; j < items.size(); ++j)
                    EXPECT_TRUE(apart(a, items[j])) << a.name << " overlaps " << items[j].name;
            }
            layouts.push_back(items);
        }
        // A replay shows the same items, of the same size, in the same order, each somewhere else.
        int farMoves = 0, moves = 0;
        for (size_t k = 1; k < layouts.size(); ++k) {
            ASSERT_EQ(layouts[k].size(), layouts[0].size());
            for (size_t i = 0; i < layouts[0].size(); ++i) {
                const Rect& a = layouts[k][i];
                // Equal names at equal positions in the list are what allow index i to mean the
                // same item in all layouts below.
                EXPECT_EQ(a.name, layouts[0][i].name);
                EXPECT_EQ(a.w, layouts[0][i].w);
                // Each replay is compared with all layouts before it, not only the first: layout1
                // with default, then layout2 with default and layout1. That makes three
                // comparisons per item, so 20 items give 60 moves.
                for (size_t earlier = 0; earlier < k; ++earlier) {
                    const Rect& b = layouts[earlier][i];
                    EXPECT_TRUE(apart(a, b))
                        << a.name << " stays in place between layouts " << earlier << " and " << k;
                    // Staying clear of the old box is required of each item, while a distance of
                    // 700 between centres is only counted, for the share tested after the loops.
                    farMoves += std::hypot(a.x - b.x, a.y - b.y) >= 700 ? 1 : 0;
                    ++moves;
                }
            }
        }
        // Multiplying both sides tests for at least 80 % without integer division. Of 60 moves, 48
        // must be far: 480 >= 480.
        EXPECT_GE(farMoves * 10, moves * 8) << "most items move across the room";
        // Decoys never show an item's picture, and none lies under a place an item takes in any layout.
        ASSERT_EQ(plan.layouts.size(), layouts.size());
        ASSERT_FALSE(plan.decoys.empty());
        // The pictures of the first layout are enough, since the other layouts were shown above to
        // hold the same items.
        std::set<char32_t> itemPictures;
        for (const auto& piece : plan.layouts[0])
            itemPictures.insert(piece.picture);
        for (const auto& decoy : plan.decoys) {
            EXPECT_FALSE(itemPictures.count(decoy.picture))
                << "a decoy looks like an item: " << uint32_t(decoy.picture);
            // Decoys stay where they are while items change places, so each decoy is held against
            // the items of all layouts. The centres must be at least 0.3 of the summed sides
            // apart: an item of 300 and a decoy of 200 need 150. Their boxes may still overlap at
            // the edges, as full separation would take 250 on one axis.
            for (const auto& layout : plan.layouts)
                for (const auto& item : layout)
                    EXPECT_GE(std::hypot(item.cx - decoy.cx, item.cy - decoy.cy),
                              (item.side + decoy.side) * 0.3)
                        << "a decoy under an item";
        }
        // the first levels ship with the game as well, the later ones only on the server
        const fs::path packagedCopy = root / "packaged/Levels" / (level.name + ".zip");
        if (index == 0)
            EXPECT_EQ(readFile(packagedCopy), bytes);
        else
            EXPECT_FALSE(fs::exists(packagedCopy));
        if (index == 0) {
            // drawing the same level again gives the same bytes
            levels.buildLevel(level);
            // The second build writes to the same path, so the file has to be read again; bytes
            // still holds the first result.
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
    // The packaged list must be the start of the server's list, in the same order. The server may
    // add up to five levels after it, as the size check above allows.
    for (size_t i = 0; i < packaged.size(); ++i)
        EXPECT_EQ(a[i]["name"], packaged[i]["name"]);
    // Multisets ignore order but keep repeats, so a level listed twice in one variant and once in
    // the other would be noticed. The variants must still differ as documents, in their order or
    // in other fields.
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
    // The layout itself says where its pictures are. The prefix is put directly in front of the
    // look's name, so pictures are looked up here as the layout refers to them.
    const std::string prefix = layout["skeleton"]["images"];
    const auto& skin = layout["skins"]["default"];
    int furniture = 0;
    for (const auto& slot : ctx->house["slots"]) {
        const auto& looks = slot["looks"];
        // Only clickable furniture is counted and held to three to five looks; a slot without a
        // canClick entry counts as not clickable. The picture and record checks below apply to the
        // looks of all slots.
        if (slot["kind"] == "furniture" && slot.value("canClick", false)) {
            ++furniture;
            EXPECT_GE(looks.size(), 3u) << slot["name"];
            EXPECT_LE(looks.size(), 5u) << slot["name"];
        }
        for (size_t i = 0; i < looks.size(); ++i) {
            const std::string look = looks[i];
            // Each look is needed twice, once under the layout's own prefix and once in the shared
            // Images folder.
            EXPECT_TRUE(pictureExists(root / "packaged" / (prefix + look))) << look;
            EXPECT_TRUE(pictureExists(root / "packaged/Images" / look)) << look;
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
        // All animation names that a character's data refers to are collected first, the single
        // ones and those in the two lists, so that a renamed animation shows up here.
        std::vector<std::string> wanted = {c["idle"], c["walk"], c["lock"], c["unlock"], c["completed"]};
        for (const char* list : {"click", "furniture"})
            for (const auto& a : c[list])
                wanted.push_back(a);
        for (const std::string& a : wanted)
            EXPECT_TRUE(doc["animations"].contains(a)) << a;
        // turned to the right (the game mirrors it to face left): the face's eyes and mouth sit right of the
        // head bone, the shoes' toes right of the ankles
        const auto& skin = doc["skins"]["default"];
        EXPECT_GT(skin["eyes"]["eyes_open"]["x"].get<double>(), 10);
        EXPECT_GT(skin["mouth"]["mouth_smile"]["x"].get<double>(), 10);
        for (const char* foot : {"footNear", "footFar"})
            EXPECT_GT(skin[foot][foot]["x"].get<double>(), 2) << foot;
        // the data's list of animations is the skeleton's, no more and no less
        std::set<std::string> listed, built;
        // The check above finds names that are used but not built. Comparing the whole sets also
        // finds animations that are built but not listed, and the reverse.
        for (const auto& [name, about] : ctx->characters["animations"].items())
            listed.insert(name);
        for (const auto& [name, body] : doc["animations"].items())
            built.insert(name);
        EXPECT_EQ(listed, built);
        const std::string prefix = doc["skeleton"]["images"];
        // Names are gathered over all slots together, so the check of the animations below accepts
        // a picture from any slot, not just from the one being animated.
        std::set<std::string> attachments;
        for (const auto& [slot, atts] : doc["skins"]["default"].items())
            for (const auto& [name, value] : atts.items()) {
                attachments.insert(name);
                EXPECT_TRUE(pictureExists(root / "packaged" / (prefix + name))) << name;
            }
        for (const auto& [anim, body] : doc["animations"].items()) {
            // Animations that only move bones have no slots entry, and a slot may change without
            // swapping its picture; both are skipped.
            if (!body.contains("slots")) continue;
            for (const auto& [slot, timelines] : body["slots"].items()) {
                if (!timelines.contains("attachment")) continue;
                for (const auto& key : timelines["attachment"]) {
                    // A null name empties the slot for that moment, so there is no picture to look
                    // for.
                    if (key["name"].is_null()) continue;
                    EXPECT_TRUE(attachments.count(key["name"])) << anim << " " << key["name"];
                }
            }
        }
    }
}

// A home character's skeleton built in memory with the data's walk speed.
struct Character {
    std::string name, walk;
    std::unique_ptr<SkeletonDoc> doc;
};
std::vector<Character> homeCharacters(const Context& ctx) {
    std::vector<Character> out;
    for (const auto& c : ctx.characters["characters"]) {
        auto doc = std::make_unique<SkeletonDoc>("", 1, 1);
        CharacterBuilder(ctx).buildRig(*doc, c["palette"], c["roleID"].get<int>() == 1, 1.0);
        // The walk is built for the same ground speed that the planted-foot test reads from the
        // data. If the two values differed, the feet would appear to slide.
        CharacterBuilder::addHomeAnimations(*doc, ctx.characters["walkGroundSpeed"].get<double>());
        out.push_back({c["name"], c["walk"], std::move(doc)});
    }
    return out;
}

struct Point {
    double x, y;
};
Point originOf(const SkeletonDoc& doc, const std::string& anim, double t, const std::string& bone) {
    Point p{0, 0};
    // An unknown bone or animation is reported without stopping, because an ASSERT cannot be used
    // in a function that returns a value.
    EXPECT_TRUE(doc.boneOrigin(anim, t, bone, p.x, p.y)) << bone;
    return p;
}

TEST_F(ContentTest, CharacterWalkKeepsEachFootPlantedAtItsGroundSpeed) {
    // The speed in the data is multiplied by 100 to match the skeleton's units, so 0.8 would
    // become 80 units per second.
    const double speed = ctx->characters["walkGroundSpeed"].get<double>() * 100; // skeleton units per second
    ASSERT_GT(speed, 0);
    for (const Character& c : homeCharacters(*ctx)) {
        const double cycle = c.doc->duration(c.walk);
        ASSERT_GT(cycle, 0) << c.name;
        for (const char* foot : {"footNear", "footFar"}) {
            SCOPED_TRACE(c.name + " " + foot);
            // two cycles, so a step that runs over the loop's end is seen whole
            const int samples = 400;
            std::vector<Point>
                ground; // ankle height, and where the ankle is on a floor moving under the root
            double lowest = 1e9;
            for (int i = 0; i < samples; ++i) {
                const double t = 2 * cycle * i / samples;
                const Point p = originOf(*c.doc, c.walk, std::fmod(t, cycle), foot);
                // Under a walking character a planted foot moves back relative to the root as fast
                // as the root moves on, so adding the distance walked must give a constant. At 100
                // units per second, a foot at x 20 and then at x 10 a tenth of a second later
                // stays at 20 on the floor. The pose wraps with the cycle but the distance does
                // not; wrapping both would make the foot jump at the loop's end.
                ground.push_back({p.x + speed * t, p.y});
                lowest = std::min(lowest, p.y);
            }
            int onFloor = 0, spans = 0;
            for (size_t i = 0; i < ground.size();) {
                // A foot counts as down within 0.3 units of its lowest point. The outer loop has
                // no step of its own: this branch skips the lifted samples, and the inner loop
                // consumes each stretch on the floor.
                if (ground[i].y > lowest + 0.3) {
                    ++i;
                    continue;
                }
                double minX = ground[i].x, maxX = ground[i].x;
                for (; i < ground.size() && ground[i].y <= lowest + 0.3; ++i, ++onFloor) {
                    minX = std::min(minX, ground[i].x);
                    maxX = std::max(maxX, ground[i].x);
                }
                ++spans;
                // The spread is measured within one stretch only, since each new step rightly
                // lands further on.
                EXPECT_LT(maxX - minX, 1.0) << "the foot slides while it is down";
            }
            EXPECT_GE(spans, 2);
            // Of the 400 samples, 200 to 299 must be on the floor.
            EXPECT_GE(onFloor, samples / 2) << "each foot is down for at least half the cycle";
            EXPECT_LT(onFloor, samples * 3 / 4) << "and lifted for a step";
        }
    }
}

TEST_F(ContentTest, CharacterStandsOnItsFeetFacingRightAndEveryOneShotEndsAtRest) {
    for (const Character& c : homeCharacters(*ctx)) {
        SCOPED_TRACE(c.name);
        const SkeletonDoc& doc = *c.doc;
        double minX, minY, maxX, maxY;
        ASSERT_TRUE(doc.drawnBounds("daiji", 0, minX, minY, maxX, maxY));
        // Heights are measured from the root, which the next check places at the feet: the ankles
        // sit about 6 units above it.
        EXPECT_GE(maxY, 200);
        EXPECT_LE(maxY, 220) << "about 210 units tall";
        for (const char* foot : {"footNear", "footFar"}) {
            const Point p = originOf(doc, "daiji", 0, foot);
            EXPECT_NEAR(p.y, 6, 1) << "the root is at the feet";
            EXPECT_LT(std::abs(p.x), 10);
        }
        for (const std::string& anim : doc.animationNames()) {
            SCOPED_TRACE(anim);
            const double end = doc.duration(anim);
            // These two repeat and are therefore checked against themselves. The walk need not
            // pass through the idle pose at all, so comparing it with rest would be wrong; its
            // last frame only has to meet its first, within a tighter tolerance.
            const bool loops = anim == "daiji" || anim == c.walk;
            for (const char* bone : {"head", "foreNear", "foreFar", "footNear", "footFar", "prop"}) {
                // The first frame of "daiji" is the rest pose against which the one-shots and the
                // standing feet are measured.
                const Point rest = originOf(doc, "daiji", 0, bone);
                const Point first = originOf(doc, anim, 0, bone), last = originOf(doc, anim, end, bone);
                if (loops) {
                    EXPECT_NEAR(first.x, last.x, 0.05) << bone << " jumps where the loop wraps";
                    EXPECT_NEAR(first.y, last.y, 0.05) << bone << " jumps where the loop wraps";
                    continue;
                }
                // one-shots start and end in the idle pose, so the change to and from idle never jumps
                EXPECT_NEAR(first.x, rest.x, 0.5) << bone;
                EXPECT_NEAR(first.y, rest.y, 0.5) << bone;
                EXPECT_NEAR(last.x, rest.x, 0.5) << bone;
                EXPECT_NEAR(last.y, rest.y, 0.5) << bone;
            }
        }
        // animations done standing keep both feet where they stand
        for (const char* anim : {"daiji", "dianji1", "kunhuo", "kaixin", "saodi", "kanshu"}) {
            for (const char* foot : {"footNear", "footFar"}) {
                const Point rest = originOf(doc, "daiji", 0, foot);
                // The ends alone would miss a foot that drifts away and comes back, so 41 points
                // are sampled, including both the first and the last moment.
                for (int i = 0; i <= 40; ++i) {
                    const double t = doc.duration(anim) * i / 40;
                    const Point p = originOf(doc, anim, t, foot);
                    EXPECT_NEAR(p.x, rest.x, 0.3) << anim << " " << foot << " at " << t;
                    EXPECT_NEAR(p.y, rest.y, 0.3) << anim << " " << foot << " at " << t;
                }
            }
        }
    }
}

} // namespace
