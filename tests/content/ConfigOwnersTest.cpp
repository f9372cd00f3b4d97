/*
 * Starts the persistent content node against a port that refuses connections, a working loopback
 * server, and a server that answers with unusable bodies, and checks what the configuration owners
 * on it end up holding. Both tests put the server in its state first, create the node, and run
 * frames until the owners report that they are loaded. They then inspect the owners' fields and
 * the cache files in dataDir_, and destroy the node before the next round. The first test lets the
 * caches carry over from phase to phase, while the second rewrites them for each body.
 */
#include "ContentFixtures.h"

#include "compliance/ConfigCN.h"
#include "content/LanaguageManager.h"
#include "content/NetConfigManager.h"
#include "home/HomeManager.h"
#include "home/ReplaceItemManager.h"
#include "home/TaskManager.h"
#include "level/LevelDataMgr.h"
#include "monetisation/ADController.h"
#include "monetisation/AdsControllerMgr.h"
#include "monetisation/KeyEventMgr.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "scenes/PersistentContent.h"

#include <filesystem>

using namespace engine;
using namespace contenttest;

namespace {

class ConfigOwnersTest : public ContentTest {
protected:
    Node* owners() { return PersistentContent::create(); }
    // Destroys everything under the persistent root and then runs frames, so the next owners()
    // call starts without the previous round's nodes.
    void clearPersistent() {
        for (auto& child : engine().persistentScene().root().children())
            child->destroy();
        frames();
    }
};

TEST_F(ConfigOwnersTest, EveryOwnerLoadsWithTheServersDownThenFromThemAndKeepsItsCache) {
    RefusingPort down;
    BuildSettings::instance().set("resourceBaseUrl", down.base());
    Node* node = owners();
    auto* keyEvents = node->getComponent<KeyEventMgr>();
    ASSERT_TRUE(framesUntil([&] { return node->getComponent<ReplaceItemManager>()->replaceLoadFinished; }));
    frames(40); // past the key events' 0.5 s read step
    EXPECT_TRUE(node->getComponent<TaskManager>()->loaded) << "packaged task configuration";
    EXPECT_TRUE(node->getComponent<HomeManager>()->homeLoadFinished);
    EXPECT_EQ(node->getComponent<HomeManager>()->imagePath, "Home/");
    EXPECT_FALSE(keyEvents->decoded) << "no packaged copy and no cache on a first start";
    // A refused download must not leave a file behind, because the next phase takes the file's
    // appearance as the sign of a successful download.
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "KeyEvent.db"));
    clearPersistent();

    // With the server up the remote files are used and the key events land in their cache file.
    server_.serveTree(std::filesystem::path(MIRA_SOURCE_RESOURCES) / "../server/tree");
    BuildSettings::instance().set("resourceBaseUrl", server_.base());
    node = owners();
    keyEvents = node->getComponent<KeyEventMgr>();
    ASSERT_TRUE(framesUntil([&] { return keyEvents->decoded; }));
    EXPECT_TRUE(
        logged("loaded " + server_.base() + "/resource/file/nookfind/seekrow_ReplaceItemConfig.json"));
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / "KeyEvent.db"));
    // Waited for separately, since decoded only speaks for the key events and the ad rules may
    // land in a later frame.
    ASSERT_TRUE(framesUntil([&] { return std::filesystem::exists(dataDir_ / "AdConfig.db"); }))
        << "the real ad rules are a document the cache takes";
    clearPersistent();

    // Down again: the cache written last time still decodes.
    BuildSettings::instance().set("resourceBaseUrl", down.base());
    // dataDir_ still holds the previous phase's files. The port refuses and the first phase showed
    // that there is no packaged copy, so decoded can only turn true from KeyEvent.db.
    node = owners();
    keyEvents = node->getComponent<KeyEventMgr>();
    ASSERT_TRUE(framesUntil([&] { return keyEvents->decoded; }));
    // More than two bytes rules out both an empty file and a bare "[]".
    EXPECT_GT(std::filesystem::file_size(dataDir_ / "KeyEvent.db"), 2u)
        << "a failed download never empties it";
}

// Bodies a broken or hostile server answers with success, for every remote file at once. Every owner
// ends with usable data (its packaged copy, or for the rule caches the last good download) and the
// caches keep what they held.
TEST_F(ConfigOwnersTest, EveryRemoteFileSurvivesHostileBodiesAndTheCachesKeepTheLastGoodRules) {
    const std::filesystem::path tree =
        std::filesystem::path(MIRA_SOURCE_RESOURCES) / "../server/tree/resource/file/nookfind";
    // These texts seed the caches in each round and are compared with the files afterwards.
    const std::string goodKeyEvents = readFile(tree / "Mira-yy-fenbao.json");
    const std::string goodAdRules = readFile(tree / "seekrow_ADS_config_Android.json");
    const char* remoteFiles[] = {
        "seekrow_abtest_config.json", "seekrow_and_config_CN.json",      "seekrow_level_1.0a.json",
        "seekrow_level_1.0b.json",    "seekrow_language_English.json",   "seekrow_ReplaceItemConfig.json",
        "Mira-yy-fenbao.json",        "seekrow_ADS_config_Android.json", "seekrow_ADS_config.json",
        "seekrow_ADS_switch.json",    "seekrow_iOS_config_CN.json"};
    // The garbage body passes its length of 14 because it contains a zero byte; without the length
    // the string would end after its first byte. The last two bodies are valid JSON, so a check
    // that only asks whether the text parses would let them through.
    const struct {
        const char* label;
        std::string body;
    } bodies[] = {
        {"garbage", std::string("\x89\x00\xff garbage \x01\x02", 14)},
        {"HTML", "<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>"},
        {"empty", ""},
        {"wrong shape", R"([1, "two", null, {"unexpected": true}])"},
        {"nothing in it", "[]"},
    };
    // Pins the language so that the expected text "Play" does not depend on the machine running
    // the test.
    Device::setLanguageOverride("English");
    for (const auto& b : bodies) {
        SCOPED_TRACE(b.label);
        // Reseeded for each body, so damage done by one body cannot show up as a failure of the
        // next.
        writeFile(dataDir_ / "KeyEvent.db", goodKeyEvents);
        writeFile(dataDir_ / "AdConfig.db", goodAdRules);
        for (const char* file : remoteFiles)
            server_.serve(std::string("/resource/file/nookfind/") + file, b.body);
        // The level data is reached through its own Instance() and not through the node, so
        // without this reset the previous round's levels could satisfy the wait below.
        LevelDataMgr::resetForTests();
        Node* node = owners();
        LevelDataMgr::Instance().Init();
        auto* keyEvents = node->getComponent<KeyEventMgr>();
        auto* adRules = node->getComponent<AdsControllerMgr>();
        auto* replace = node->getComponent<ReplaceItemManager>();
        auto* language = node->getComponent<LanaguageManager>();
        ASSERT_TRUE(framesUntil([&] {
            return keyEvents->decoded && adRules->curInterialInfos && replace->replaceLoadFinished &&
                   language->GetIsReady() && LevelDataMgr::Instance().loadFinished &&
                   !ConfigCN::Instance()->configItemsList.empty();
        }));
        EXPECT_FALSE(NetConfigManager::Instance()->GetItemValue("level_abtest").empty());
        ASSERT_TRUE(LevelDataMgr::Instance().gamelevels);
        EXPECT_FALSE(LevelDataMgr::Instance().gamelevels->empty());
        EXPECT_EQ(language->GetLocalizedValue("UI_play"), "Play");
        EXPECT_FALSE(replace->replaceItemList.empty());
        EXPECT_FALSE(keyEvents->allpackages.empty()) << "the rules of the cache";
        // Compared as whole text, so even a rewrite with equivalent rules in another layout fails.
        EXPECT_EQ(readFile(dataDir_ / "KeyEvent.db"), goodKeyEvents);
        EXPECT_EQ(readFile(dataDir_ / "AdConfig.db"), goodAdRules);
        const ADController* interstitials = node->getComponent<ADController>();
        EXPECT_EQ(interstitials->interstitial_start_level, 2) << "the built-in defaults";
        EXPECT_EQ(interstitials->interstitial_interval, 2);
        clearPersistent();
    }
    Device::setLanguageOverride("");
}

} // namespace
