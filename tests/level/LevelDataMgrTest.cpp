/*
 * Checks how the level catalogue is chosen and parsed, and how the stored level number picks an
 * entry from it. The parser is tried on raw text, while the other tests feed the manager through
 * the loopback server, a packaged file or a list filled in by hand. Init only starts the load, so
 * tests that use it step frames until loadFinished before they read any names. The last two tests
 * follow the level number past the end of the catalogue and up to INT_MAX.
 */
#include "LevelFixture.h"

#include "content/ConfigRoot.h"
#include "core/SettingKeys.h"
#include "platform/core/Resources.h"
#include "platform/settings/Settings.h"

#include <climits>

using namespace engine;
using leveltest::LevelTest;

namespace {

// Without a catalogue the list is empty, so a caller that wants entry 0 has to check for that
// first.
std::vector<std::string> namesOf(const LevelDataMgr& mgr) {
    std::vector<std::string> out;
    if (mgr.gamelevels)
        for (const auto& l : *mgr.gamelevels)
            out.push_back(l.name);
    return out;
}

// Unknown fields such as "extra" are ignored. An empty array is refused like a malformed one,
// which matters because the level lookup takes a remainder by the number of entries.
TEST(LevelDataMgrParseTest, CatalogueKeepsItsOrderAndRefusesOtherShapes) {
    auto parsed =
        LevelDataMgr::ParseCatalogue(R"([{"name": "b", "extra": 1}, {"name": "a"}, {"name": "c"}])");
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 3u);
    EXPECT_EQ((*parsed)[0].name, "b");
    EXPECT_EQ((*parsed)[2].name, "c");
    for (const char* bad : {"{}", "[]", "[{\"nom\": \"a\"}]", "[{\"name\": 3}]", "<html>"})
        EXPECT_FALSE(LevelDataMgr::ParseCatalogue(bad)) << bad;
}

class LevelDataMgrTest : public LevelTest {};

TEST_F(LevelDataMgrTest, GroupPicksTheCatalogueAndAnythingElseIsVariantA) {
    server_.serve("/resource/file/nookfind/seekrow_level_1.0a.json", R"([{"name": "a1"}, {"name": "a2"}])");
    server_.serve("/resource/file/nookfind/seekrow_level_1.0b.json", R"([{"name": "b1"}])");
    Node* holder = Node::create("Config");
    auto* root = holder->addComponent<ConfigRoot>();
    frames();
    for (const auto& [group, first] : std::vector<std::pair<std::string, std::string>>{
             {"B", "b1"}, {"A", "a1"}, {"", "a1"}, {"C", "a1"}}) {
        // The manager outlives each pass; without the reset, the catalogue of the previous group
        // could satisfy the wait below.
        LevelDataMgr::resetForTests();
        root->CurrentAB = group;
        LevelDataMgr::Instance().Init();
        ASSERT_TRUE(framesUntil([] { return LevelDataMgr::Instance().loadFinished; })) << group;
        ASSERT_FALSE(namesOf(LevelDataMgr::Instance()).empty()) << group;
        EXPECT_EQ(namesOf(LevelDataMgr::Instance())[0], first) << group;
    }
}

TEST_F(LevelDataMgrTest, NoServerCatalogueFallsBackToThePackagedOne) {
    const auto saved = Resources::roots();
    contenttest::writeFile(dataDir_ / "res/Config/levelJsonChina.json",
                           R"([{"name": "local1"}, {"name": "local2"}])");
    Resources::setRoots({(dataDir_ / "res").string()});
    LevelDataMgr::Instance().Init();
    const bool done = framesUntil([] { return LevelDataMgr::Instance().loadFinished; });
    // Put back before the assertions, since a failed ASSERT leaves the test at once and the
    // changed roots would reach later tests.
    Resources::setRoots(saved);
    ASSERT_TRUE(done);
    EXPECT_EQ(namesOf(LevelDataMgr::Instance()), (std::vector<std::string>{"local1", "local2"}));
}

TEST_F(LevelDataMgrTest, LevelNumberAdvancesAndWrapsOverTheCatalogue) {
    auto& mgr = LevelDataMgr::Instance();
    EXPECT_EQ(mgr.GetCurLevelName(), "") << "no level before Init";
    // Filled by hand and marked as inited, so no load is needed. With three entries, level 4 plays
    // entry (4 - 1) mod 3 = 0 and level 5 plays entry 1.
    mgr.gamelevels = std::vector<levelData>{{"one"}, {"two"}, {"three"}};
    mgr.inited = true;
    mgr.curLevel = mgr.getCurrentLevelIndex();
    EXPECT_EQ(mgr.curLevel, 1) << "a fresh install plays level 1";
    EXPECT_EQ(mgr.GetCurLevelName(), "one");
    mgr.levelFinish();
    mgr.levelFinish();
    EXPECT_EQ(mgr.GetCurLevelName(), "three");
    mgr.levelFinish();
    EXPECT_EQ(Settings::current().get(SettingKeys::HuntPlayLevel), 4) << "past the last level: count + 1";
    EXPECT_EQ(mgr.GetCurLevelName(), "one") << "level k plays entry (k - 1) mod count";
    mgr.levelFinish();
    EXPECT_EQ(mgr.GetCurLevelName(), "two");
    EXPECT_TRUE(tracked("level_count"));
}

// One more than INT_MAX would be signed overflow, which C++ leaves undefined, so both the number
// in memory and the stored one must stay put.
TEST_F(LevelDataMgrTest, AStoredLevelAtTheEdgeOfIntStaysThereOnAWin) {
    Settings::current().set(SettingKeys::HuntPlayLevel, INT_MAX);
    Settings::current().set(SettingKeys::allStar, 5);
    auto& mgr = LevelDataMgr::Instance();
    mgr.inited = true;
    mgr.curLevel = mgr.getCurrentLevelIndex();
    GameController::recordWin();
    EXPECT_EQ(mgr.curLevel, INT_MAX);
    EXPECT_EQ(Settings::current().get(SettingKeys::HuntPlayLevel), INT_MAX);
    EXPECT_TRUE(logged("cannot grow further"));
}

} // namespace
