#include "ContentFixtures.h"

#include "content/PersistentContent.h"
#include "home/HomeManager.h"
#include "home/ReplaceItemManager.h"
#include "home/TaskManager.h"
#include "monetisation/KeyEventMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

#include <filesystem>

using namespace engine;
using namespace contenttest;

namespace {

class ConfigOwnersTest : public ContentTest {
protected:
    Node* owners() { return PersistentContent::create(); }
    void clearPersistent() {
        for (auto& child : engine().persistentScene().root().children()) child->destroy();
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
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "KeyEvent.db"));
    clearPersistent();

    // With the server up the remote files are used and the key events land in their cache file.
    server_.serveTree(std::filesystem::path(MIRA_SOURCE_RESOURCES) / "../server/tree");
    BuildSettings::instance().set("resourceBaseUrl", server_.base());
    node = owners();
    keyEvents = node->getComponent<KeyEventMgr>();
    ASSERT_TRUE(framesUntil([&] { return keyEvents->decoded; }));
    EXPECT_TRUE(logged("loaded " + server_.base() + "/resource/file/nookfind/seekrow_ReplaceItemConfig.json"));
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / "KeyEvent.db"));
    ASSERT_TRUE(framesUntil([&] { return std::filesystem::exists(dataDir_ / "AdConfig.db"); }))
        << "the real ad rules are a document the cache takes";
    clearPersistent();

    // Down again: the cache written last time still decodes.
    BuildSettings::instance().set("resourceBaseUrl", down.base());
    node = owners();
    keyEvents = node->getComponent<KeyEventMgr>();
    ASSERT_TRUE(framesUntil([&] { return keyEvents->decoded; }));
    EXPECT_GT(std::filesystem::file_size(dataDir_ / "KeyEvent.db"), 2u) << "a failed download never empties it";
}

} // namespace
