/*
 * Checks where the persistent content gets its configuration: from the packaged copy when the
 * server refuses connections, from the server's files when it answers. Each test sets up the
 * server side first, creates the content, then runs frames until both configuration holders have
 * entries. Log lines tell which source was used, since both paths fill the same holders.
 */
#include "content/ContentFixtures.h"

#include "compliance/AntiAddictionMgr.h"
#include "compliance/ConfigCN.h"
#include "content/ConfigLoad.h"
#include "content/ConfigRoot.h"
#include "content/NetConfigManager.h"
#include "core/SettingKeys.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "scenes/PersistentContent.h"

using namespace engine;
using namespace contenttest;

namespace {

const fs::path kServerTree = fs::path(MIRA_SOURCE_RESOURCES).parent_path() / "server/tree";

class PersistentContentTest : public ContentTest {
protected:
    // The instances are tested before their lists because this is polled from the first frame on,
    // when a holder may not exist yet. Both lists must have entries; one alone does not end the
    // wait.
    bool holdersFilled() {
        return NetConfigManager::Instance() && !NetConfigManager::Instance()->netItemsList.empty() &&
               ConfigCN::Instance() && !ConfigCN::Instance()->configItemsList.empty();
    }
};

TEST_F(PersistentContentTest, WithEveryServerUnreachableThePackagedCopyFillsTheHoldersWithinASecond) {
    RefusingPort refusing;
    // Set before the content is created, so its first request already goes to the refusing port.
    BuildSettings::instance().set("resourceBaseUrl", refusing.base());
    engine().registerScene("other", [](Scene&) {});
    Node* node = PersistentContent::create();
    ASSERT_TRUE(framesUntil([&] { return holdersFilled(); }, 60)) << "within one second of game time";
    EXPECT_EQ(NetConfigManager::Instance()->GetItemValue("level_abtest"), "50");
    EXPECT_TRUE(logged("netConfig is null , load local"));
    EXPECT_TRUE(logged("testConfig == null , load local"));
    // The current AB value may follow a few frames after the lists, so it gets a short wait of its
    // own.
    ASSERT_TRUE(framesUntil([] { return !ConfigRoot::Instance()->CurrentAB.empty(); }, 5));

    engine().loadScene("other");
    frames();
    EXPECT_EQ(node->scene(), &engine().persistentScene());
    EXPECT_NE(NetConfigManager::Instance(), nullptr) << "kept across scene loads";
}

TEST_F(PersistentContentTest, WithTheServerUpTheRemoteFilesAreUsed) {
    server_.serveTree(kServerTree);
    PersistentContent::create();
    ASSERT_TRUE(framesUntil([&] { return holdersFilled(); }, 60));
    EXPECT_TRUE(logged("loaded " + ConfigLoad::resourceUrl("seekrow_abtest_config.json")));
    EXPECT_TRUE(logged("loaded " + ConfigLoad::resourceUrl("seekrow_and_config_CN.json")));
    EXPECT_EQ(NetConfigManager::Instance()->netItemsList.size(), 1u)
        << "the remote file holds only the share";
    // Matches part of a line, so it rules out both fallback messages that the test above expects.
    EXPECT_FALSE(logged("load local"));
    EXPECT_EQ(Settings::current().get(SettingKeys::fcmSystemSwitch, -1),
              AntiAddictionMgr::Instance()->systemSwitch());
}

} // namespace
