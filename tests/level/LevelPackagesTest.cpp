// Where a level's package comes from, and the next level fetched in the background after a win.
#include "LevelFixture.h"

#include "level/Chip.h"
#include "level/LevelPackages.h"
#include "platform/net/AssetPackage.h"
#include "support/RefusingPort.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

class LevelPackagesTest : public LevelTest {
protected:
    mira::test::RefusingPort refusing_;
};

TEST_F(LevelPackagesTest, TheCacheFirstThenTheServerThenThePackagedCopy) {
    // A level that also ships with the game.
    const std::string name = "g1-01-kitchen";
    serveLevels({{name, leveltest::levelFile(leveltest::spreadItems(3))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_EQ(s->packageSource(), GameController::PackageSource::Server);
    EXPECT_TRUE(LevelPackages::cache().contains(name)) << "a package that built a level is kept";
    leave();

    // The server is gone.
    BuildSettings::instance().set("packageBaseUrl", refusing_.base());
    s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_EQ(s->packageSource(), GameController::PackageSource::Cache);
    EXPECT_EQ(s->needCollectCount, 3) << "the kept copy is the one that was downloaded";
    leave();

    LevelPackages::cache().remove(name);
    s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_EQ(s->packageSource(), GameController::PackageSource::Packaged);
    EXPECT_GE(s->needCollectCount, 12) << "the level as drawn for the game";
    leave();

    // A kept copy that no longer builds a level fails once and is dropped, so it is downloaded next time.
    LevelPackages::cache().store(name, contenttest::makeZip({{"nothing", "here"}}));
    s = play();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->loadFailed());
    EXPECT_FALSE(LevelPackages::cache().contains(name));
}

TEST_F(LevelPackagesTest, AWinFetchesTheNextLevelThatThenPlaysWithoutTheServer) {
    serveLevels({{"g1-a", leveltest::levelFile(leveltest::spreadItems(3))},
                 {"g1-b", leveltest::levelFile(leveltest::spreadItems(4))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_FALSE(LevelPackages::cache().contains("g1-b"));
    collectAll(s);
    ASSERT_TRUE(s->isWon());
    EXPECT_TRUE(logged("fetching g1-b in the background")) << "started by the win";
    ASSERT_TRUE(framesUntil([] { return !LevelPackages::isFetching("g1-b"); }, 600));
    EXPECT_TRUE(LevelPackages::cache().contains("g1-b"));
    leave();

    BuildSettings::instance().set("packageBaseUrl", refusing_.base());
    s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_EQ(s->levelName, "g1-b");
    EXPECT_EQ(s->packageSource(), GameController::PackageSource::Cache);
    EXPECT_EQ(s->needCollectCount, 4);
}

TEST_F(LevelPackagesTest, ASessionWaitsForItsPackageOnItsWayInsteadOfFetchingItAgain) {
    serveLevels({{"g1-a", leveltest::levelFile(leveltest::spreadItems(3))}});
    // The catalogue first, so the fetch below is for the level the session plays.
    LevelDataMgr::Instance().Init();
    ASSERT_TRUE(framesUntil([] { return LevelDataMgr::Instance().loadFinished; }, 300));
    LevelPackages::prefetch("g1-a");
    ASSERT_TRUE(LevelPackages::isFetching("g1-a"));
    LevelPackages::prefetch("g1-a"); // a second ask while it is on its way changes nothing
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_EQ(s->packageSource(), GameController::PackageSource::Cache);
    // A name that could leave the cache folder is never fetched.
    LevelPackages::prefetch("../g1-a");
    EXPECT_FALSE(LevelPackages::isFetching("../g1-a"));
}

} // namespace
