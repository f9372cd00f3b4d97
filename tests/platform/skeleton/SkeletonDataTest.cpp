/*
 * Checks what the skeleton parser and loader hand back for good and bad input. The shared JSON
 * goes through SkeletonData::parse, and its bones, slots, skins and animations are then read by
 * index and by name. A table of broken documents must give a null result and a single log line per
 * case, counted by a LogCapture. The last test goes through files instead: it puts a ResourceRoot
 * in place before the first load, then asks for the same paths again to see the cache at work.
 */
#include "platform/skeleton/SkeletonData.h"

#include "SkeletonFixtures.h"

using namespace engine;
using namespace skeletontest;

namespace {

TEST(SkeletonDataTest, ParsesBonesSlotsSkinsAndAnimations) {
    auto data = parseFixture();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->imagesPrefix(), "Test/");
    EXPECT_EQ(data->size(), Vec2(100, 120));

    ASSERT_EQ(data->bones().size(), 3u);
    // Bones keep the order of the JSON, so root, arm and hand are 0, 1 and 2; a parent is held as
    // such an index, with -1 for none.
    const auto& hand = data->bones()[2];
    EXPECT_EQ(hand.parent, data->findBone("arm"));
    EXPECT_EQ(data->bones()[0].parent, -1);
    EXPECT_EQ(hand.position, Vec2(20, 0));
    EXPECT_EQ(hand.scale, Vec2(2, 1));
    EXPECT_EQ(data->bones()[1].rotationDegrees, 90);
    EXPECT_EQ(data->bones()[0].scale, Vec2(1, 1)) << "absent scale is 1";

    ASSERT_EQ(data->slots().size(), 3u);
    EXPECT_EQ(data->slots()[0].name, "back");
    EXPECT_EQ(data->slots()[1].bone, 1);
    // The JSON colour FF000080 reads as red, green, blue, alpha: 255, 0, 0, 128.
    EXPECT_EQ(data->slots()[1].color, Color::rgba8(255, 0, 0, 128));
    EXPECT_EQ(data->slots()[2].attachment, "") << "absent attachment: empty slot";

    const auto* skin = data->findSkin("default");
    ASSERT_TRUE(skin);
    const auto* arm = skin->find(data->findSlot("arm"), "armpic");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->position, Vec2(10, 0));
    EXPECT_EQ(arm->rotationDegrees, 90);
    EXPECT_EQ(arm->size, Vec2(20, 8));
    EXPECT_EQ(arm->picturePath, "Test/armpic");
    EXPECT_EQ(skin->find(data->findSlot("fx"), "heart")->picturePath, "Test/fx/heart") << "\"path\" wins";
    EXPECT_EQ(skin->find(data->findSlot("back"), "armpic"), nullptr) << "attachments belong to their slot";
    EXPECT_TRUE(data->findSkin("red"));

    const Animation* wave = data->findAnimation("wave");
    ASSERT_TRUE(wave);
    EXPECT_FLOAT_EQ(wave->durationSeconds(), 2);
    EXPECT_EQ(wave->boneTimelines().size(), 2u);
    // Picks the arm's timeline by its bone index, so the order of the two timelines doesn't
    // matter.
    const auto& timeline =
        wave->boneTimelines()[0].bone == 1 ? wave->boneTimelines()[0] : wave->boneTimelines()[1];
    ASSERT_EQ(timeline.rotate.size(), 3u);
    // The fixture lists the angle keys at 2, 0 and 1 seconds, so index 1 holds time 1 only after a
    // sort; unsorted it would hold 0.
    EXPECT_EQ(timeline.rotate[1].timeSeconds, 1) << "keys are sorted by time";
    EXPECT_FALSE(data->findAnimation("missing"));
}

TEST(SkeletonDataTest, MalformedDataIsRefusedWithOneLogLine) {
    struct Case {
        const char* what;
        const char* json;
    };
    const Case cases[] = {
        {"syntax", R"({"bones": [)"},
        {"not an object", R"([1, 2])"},
        {"no bones", R"({"slots": []})"},
        {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
        {"bone twice", R"({"bones": [{"name": "a"}, {"name": "a"}]})"},
        {"slot on unknown bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})"},
        {"bad colour",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})"},
        {"text for a number", R"({"bones": [{"name": "a", "x": "3"}]})"},
        {"skin of unknown slot", R"({"bones": [{"name": "a"}], "skins": {"default": {"s": {}}}})"},
        {"animation of unknown bone",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"z": {"rotate": []}}}}})"},
        {"key not an object",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [3]}}}}})"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case makes the count below that case's own.
        LogCapture log;
        EXPECT_FALSE(SkeletonData::parse(c.json, "bad")) << c.what;
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        // rfind with position 0 can match only at the start, so this is a prefix test; the name
        // given to parse must follow the tag.
        EXPECT_EQ(log.lines[0].rfind("SKELETON: bad", 0), 0u) << log.lines[0];
    }
}

TEST(SkeletonDataTest, DurationDefaultsToTheLastKey) {
    auto data = SkeletonData::parse(
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 0.75}]}}}}})",
        "d");
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->findAnimation("x")->durationSeconds(), 0.75f);
}

TEST(SkeletonDataTest, LoadsOncePerPathAndLogsAMissingPathOnce) {
    ResourceRoot root;
    root.writeText("Skeleton/t.json", kSkeletonJson);
    LogCapture log;
    auto first = SkeletonData::load("Skeleton/t");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "Skeleton/t");
    EXPECT_EQ(SkeletonData::load("Skeleton/t"), first) << "cached";
    EXPECT_FALSE(SkeletonData::load("Skeleton/none"));
    EXPECT_FALSE(SkeletonData::load("Skeleton/none"));
    // Four loads, one line: the good path logs no warning or error, and the second miss is silent
    // because the first is remembered.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Skeleton/none"), std::string::npos) << log.lines[0];
}

} // namespace
