/*
 * Checks how a channel and version code become the anti-addiction switch. A document passed to
 * ParsingContent is either refused whole, or it sets the manager's switch, writes two settings,
 * appends to configItemsList and raises the switch event. The tests read those places side by side
 * to catch a partial update. The device must be set before parsing, because channel and version
 * code select the entries. The last test drives the same path from start-up, with a remote reply
 * that gets refused.
 */
#include "content/ContentFixtures.h"
#include "core/SettingKeys.h"
#include "support/RecordingNative.h"

#include "compliance/AntiAddictionMgr.h"
#include "compliance/ConfigCN.h"
#include "core/EventMgr.h"
#include "platform/core/Node.h"

using namespace engine;
using namespace contenttest;

namespace {

class ConfigCNTest : public ContentTest {
protected:
    // The base fixture comes first, so that nodes and settings exist before the components. Both
    // components sit on one node, and the listener only counts events, since the event carries no
    // value.
    void SetUp() override {
        ContentTest::SetUp();
        Node* root = Node::create("root");
        manager_ = root->addComponent<AntiAddictionMgr>();
        config_ = root->addComponent<ConfigCN>();
        token_ = EventMgr::GetAntiAddictionSwitchAction.add([this] { ++notifications_; });
    }
    // The listener captures this fixture, so it has to leave the shared event before the fixture
    // is destroyed.
    void TearDown() override {
        EventMgr::GetAntiAddictionSwitchAction.remove(token_);
        mira::test::RecordingNative::uninstall();
        ContentTest::TearDown();
    }
    // The device as the native SDK reports it.
    void setDevice(const std::string& channel, int versionCode) {
        engine::DesktopNative::Values values;
        values.channel = channel;
        values.versionCode = versionCode;
        mira::test::RecordingNative::install(values);
    }

    AntiAddictionMgr* manager_ = nullptr;
    ConfigCN* config_ = nullptr;
    int notifications_ = 0;
    Event<>::Token token_ = 0;
};

const std::string kObjects =
    R"({"fcm_switch":{"moren":0,"momoyu":1,"Taptap":1},"fcm_version":{"moren":1,"Taptap":3}})";
// The packaged form: both maps as texts.
const std::string kTexts =
    R"({"level_abtest":50,"fcm_switch":"{\"moren\":0,\"momoyu\":1,\"Taptap\":1}","fcm_version":"{\"moren\":1,\"Taptap\":3}"})";

// The channel picks its switch entry or "moren", then its version threshold or "moren". Taptap at
// version 3 meets threshold 3 and keeps 1, while at version 2 it drops to 0. momoyu has no
// threshold of its own, so version 0 is held against the default 1 and also gives 0.
TEST_F(ConfigCNTest, SwitchFollowsTheChannelAndTheVersionThreshold) {
    struct Case {
        const char* name;
        const std::string& document;
        const char* channel;
        int versionCode;
        int systemSwitch;
    } cases[] = {
        {"channel entry", kObjects, "Taptap", 3, 1},
        {"channel entry as text", kTexts, "momoyu", 1, 1},
        {"absent channel takes moren", kObjects, "kukupao", 5, 0},
        {"version below the channel threshold forces 0", kObjects, "Taptap", 2, 0},
        {"version below the default threshold forces 0", kTexts, "momoyu", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 1 shows that an expected 0 was really written and not left over from the
        // case before.
        manager_->setSystemSwitch(1);
        setDevice(c.channel, c.versionCode);
        const int before = notifications_;
        ASSERT_TRUE(config_->ParsingContent(c.document));
        EXPECT_EQ(manager_->systemSwitch(), c.systemSwitch);
        EXPECT_EQ(Settings::current().get(SettingKeys::fcmSystemSwitch, -1), c.systemSwitch);
        // One event per accepted document, even when the switch ends at the value it already had.
        EXPECT_EQ(notifications_, before + 1);
    }
    EXPECT_EQ(config_->configItemsList.size(), std::size(cases));
    EXPECT_TRUE(logged("systemSwitch: 0")) << "the default entry is logged";
    // Compared as parsed JSON, so key order and spacing in the stored text do not matter.
    auto stored = nlohmann::json::parse(Settings::current().get(SettingKeys::fcmswitch));
    EXPECT_EQ(stored, nlohmann::json::parse(R"({"moren":0,"momoyu":1,"Taptap":1})"));
    EXPECT_EQ(config_->configItemsList.back().fcm_system_switch,
              Settings::current().get(SettingKeys::fcmswitch));
}

// 5 is a value no document here supplies, so finding it afterwards proves the switch was left
// alone.
TEST_F(ConfigCNTest, EmptySwitchTextKeepsTheSwitchButStillStoresAndNotifies) {
    setDevice("Taptap", 9);
    manager_->setSystemSwitch(5);
    ASSERT_TRUE(config_->ParsingContent(R"({"fcm_switch":"","fcm_version":""})"));
    EXPECT_EQ(manager_->systemSwitch(), 5);
    EXPECT_EQ(Settings::current().get(SettingKeys::fcmSystemSwitch, -1), 5);
    EXPECT_TRUE(Settings::current().hasKey(SettingKeys::fcmswitch));
    // The "unset" default tells a stored empty text from a key that was never written.
    EXPECT_EQ(Settings::current().get(SettingKeys::fcmswitch, "unset"), "");
    EXPECT_EQ(notifications_, 1);
}

// The refusals cover text that is not JSON, either map missing, a map without "moren", an entry
// that is not a number, and a map text that does not parse. An empty text in place of a map is not
// itself a reason to refuse, as the test above shows.
TEST_F(ConfigCNTest, RefusedDocumentChangesNothing) {
    setDevice("Taptap", 1);
    for (const char* document : {
             "<html>502 Bad Gateway</html>",
             "",
             R"({"fcm_switch":{"moren":1}})",
             R"({"fcm_version":{"moren":1}})",
             R"({"fcm_switch":{"Taptap":1},"fcm_version":""})",
             R"({"fcm_switch":{"moren":"on"},"fcm_version":""})",
             R"({"fcm_switch":"","fcm_version":"{\"Taptap\":2}"})",
             R"({"fcm_switch":"not a map","fcm_version":""})",
         }) {
        SCOPED_TRACE(document);
        EXPECT_FALSE(config_->ParsingContent(document));
    }
    EXPECT_TRUE(config_->configItemsList.empty());
    EXPECT_FALSE(Settings::current().hasKey(SettingKeys::fcmswitch));
    EXPECT_FALSE(Settings::current().hasKey(SettingKeys::fcmSystemSwitch));
    // Nothing in this test sets the switch, so 1 is the manager's initial value.
    EXPECT_EQ(manager_->systemSwitch(), 1);
    EXPECT_EQ(notifications_, 0);
}

TEST_F(ConfigCNTest, RemoteTextThatDoesNotParseFallsBackToThePackagedCopy) {
    // Without "fcm_version" the remote file is refused; start-up must still get its holder filled.
    server_.serve("/resource/file/nookfind/seekrow_and_config_CN.json", R"({"fcm_switch":{"moren":1}})");
    setDevice("moren", 1);
    ASSERT_TRUE(framesUntil([&] { return !config_->configItemsList.empty(); }));
    EXPECT_EQ(config_->configItemsList.size(), 1u);
    EXPECT_EQ(manager_->systemSwitch(), 0) << "the packaged copy's moren entry";
    EXPECT_EQ(ConfigCN::Instance(), config_);
}

} // namespace
