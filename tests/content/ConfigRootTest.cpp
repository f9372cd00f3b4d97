/*
 * Checks how ConfigRoot picks an A/B group, first through the static rule alone and then through
 * the component fed by a served file. The fixture's start() serves the file and puts
 * NetConfigManager and ConfigRoot on one node. The tests then run frames until CurrentAB is filled
 * or the items have arrived, and compare it with the group kept in Settings.
 */
#include "ContentFixtures.h"
#include "core/SettingKeys.h"
#include "support/RecordingNative.h"

#include "content/ConfigRoot.h"
#include "content/NetConfigManager.h"
#include "platform/core/Node.h"

using namespace engine;
using namespace contenttest;

namespace {

const char* kAbFile = "/resource/file/nookfind/seekrow_abtest_config.json";

TEST(ConfigRootDrawTest, ShareMinusDrawDecidesTheGroup) {
    // Group A needs share minus draw to be zero or more. With share 50, draw 50 gives 0 and A,
    // while draw 51 gives -1 and B, so 51 of the 100 draws land in A. Share 0 still gives A for
    // draw 0, so it takes -1 to rule A out.
    struct Case {
        int share;
        int drawFrom, drawTo; // inclusive
        const char* group;
    } cases[] = {
        {50, 0, 50, "A"}, {50, 51, 99, "B"}, {0, 0, 0, "A"},   {0, 1, 99, "B"},
        {99, 0, 99, "A"}, {150, 0, 99, "A"}, {-1, 0, 99, "B"}, {-100, 0, 99, "B"},
    };
    for (const auto& c : cases)
        for (int draw = c.drawFrom; draw <= c.drawTo; ++draw)
            EXPECT_EQ(ConfigRoot::ABTypeFor(c.share, draw), c.group)
                << "share " << c.share << ", draw " << draw;
}

class ConfigRootTest : public ContentTest {
protected:
    // The holders as start-up makes them; the A/B file comes from the loopback server.
    void start(const std::string& abFile) {
        // Served before the components exist, so their first request already finds the file.
        server_.serve(kAbFile, abFile);
        Node* root = Node::create("root");
        net_ = root->addComponent<NetConfigManager>();
        root_ = root->addComponent<ConfigRoot>();
    }
    NetConfigManager* net_ = nullptr;
    ConfigRoot* root_ = nullptr;
};

TEST_F(ConfigRootTest, NewInstallDrawsOnceItemsArriveAndStoresTheGroupAtOnce) {
    // Both shares fix the result whatever is drawn: 100 - 99 is still positive, and -1 - 0 is
    // already negative.
    for (const auto& [share, group] : {std::pair{"100", "A"}, std::pair{"-1", "B"}}) {
        SCOPED_TRACE(share);
        auto& native = mira::test::RecordingNative::install();
        // Clears the settings, or the second round would find the A stored by the first and keep
        // it.
        Settings::setCurrent(nullptr);
        start(std::string(R"({"level_abtest":)") + share + "}");
        frames();
        EXPECT_EQ(root_->CurrentAB, "") << "nothing before the A/B items are in";
        ASSERT_TRUE(framesUntil([&] { return !root_->CurrentAB.empty(); }));
        EXPECT_EQ(root_->CurrentAB, group);
        EXPECT_EQ(Settings::current().get(SettingKeys::PlayABType), group);
        EXPECT_FALSE(Settings::current().hasPendingWrites()) << "flushed at once";
        auto once = native.argsOf("setThinkingDataUserOnce");
        ASSERT_EQ(once.size(), 1u) << "reported once, as a set-once user property";
        EXPECT_EQ(once[0][0], nlohmann::json({{"level_abt", group}}).dump());
        root_->node().destroy();
        frames();
    }
    mira::test::RecordingNative::uninstall();
}

TEST_F(ConfigRootTest, StoredGroupWinsOverTheFile) {
    // Share 100 would give A for every draw from 0 to 99, so a B can only come from the stored
    // value.
    Settings::current().set(SettingKeys::PlayABType, "B");
    start(R"({"level_abtest":100})");
    ASSERT_TRUE(framesUntil([&] { return !root_->CurrentAB.empty(); }));
    EXPECT_EQ(root_->CurrentAB, "B");
    EXPECT_EQ(ConfigRoot::Instance(), root_);
}

TEST_F(ConfigRootTest, UnusableShareLeavesTheGroupUnsetAndStoresNothing) {
    for (const char* file : {R"({"level_abtest":"fifty"})", R"({"level_abtest":50.5})", R"({"other":1})"}) {
        SCOPED_TRACE(file);
        Settings::setCurrent(nullptr);
        start(file);
        // CurrentAB stays empty here and cannot signal arrival, so the wait watches the items. The
        // extra frames afterwards give a late assignment time to show up.
        ASSERT_TRUE(framesUntil([&] { return !net_->netItemsList.empty(); }));
        frames(5);
        EXPECT_EQ(root_->CurrentAB, "");
        EXPECT_FALSE(Settings::current().hasKey(SettingKeys::PlayABType));
        root_->node().destroy();
        frames();
    }
}

} // namespace
