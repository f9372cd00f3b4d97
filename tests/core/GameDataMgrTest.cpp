/*
 * Checks the star balance, the scan and find stocks and the day, and how they divide between
 * memory and the settings store. The balance lives in memory: Init reads it once, and addStar and
 * costStar write it back. The stocks and the day go to the store on each call. Store and manager
 * are both shared by the whole process, so SetUp resets them before each test.
 */
#include "core/GameDataMgr.h"
#include "core/SettingKeys.h"

#include "platform/core/Services.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class GameDataMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::current().reset();
        GameDataMgr::resetForTests();
    }
    engine::Settings& store() { return engine::Settings::current(); }
    GameDataMgr& mgr() { return GameDataMgr::Instance(); }
};

TEST_F(GameDataMgrTest, FreshInstallDefaults) {
    mgr().Init();
    EXPECT_EQ(mgr().allStar, 0);
    EXPECT_EQ(mgr().getScanNum(), 0);
    EXPECT_EQ(mgr().getFindNum(), 1);
    EXPECT_EQ(mgr().GetCurDay(), 0);
    // A float key read with the int getter gives the int default.
    store().set(SettingKeys::Music_on, 0.5f);
    // The default of 7 tells a fallback apart from 0.5 cut down to 0.
    EXPECT_EQ(store().get(engine::SettingKey<int>{SettingKeys::Music_on.name, 7}), 7);
}

TEST_F(GameDataMgrTest, InitReadsTheStoredBalanceOnce) {
    store().set(SettingKeys::allStar, 4);
    mgr().Init();
    EXPECT_EQ(mgr().allStar, 4);
    // The store now says 9, but init is already set, so the second Init leaves 4 in memory.
    store().set(SettingKeys::allStar, 9);
    mgr().Init();
    EXPECT_EQ(mgr().allStar, 4);
    EXPECT_TRUE(mgr().init);
}

TEST_F(GameDataMgrTest, CostStarSpendsOnlyWhatTheBalanceCovers) {
    struct Case {
        int balance, cost;
        bool ok;
        int left;
    } cases[] = {{3, 3, true, 0}, {3, 4, false, 3}, {3, 0, true, 3}, {0, 0, true, 0}, {5, 2, true, 3}};
    for (auto c : cases) {
        GameDataMgr::resetForTests();
        // Without a stored key at the start, hasKey tells afterwards whether costStar wrote. The
        // balance is set in memory only, so it leaves no key of its own.
        store().deleteAll();
        mgr().allStar = c.balance;
        EXPECT_EQ(mgr().costStar(c.cost), c.ok) << c.balance << " - " << c.cost;
        EXPECT_EQ(mgr().allStar, c.left);
        // A successful cost stores the balance (cost 0 too); a refused one writes nothing.
        EXPECT_EQ(store().hasKey(SettingKeys::allStar), c.ok);
        if (c.ok) {
            EXPECT_EQ(store().get(SettingKeys::allStar), c.left);
        }
    }
}

TEST_F(GameDataMgrTest, ABalanceAtTheEdgeOfIntIsRefusedMoreStarsNotWrapped) {
    store().set(SettingKeys::allStar, INT_MAX);
    mgr().Init();
    // INT_MAX + 1 does not fit an int, so the addition is dropped and memory and store both keep
    // INT_MAX.
    mgr().addStar(1);
    EXPECT_EQ(mgr().allStar, INT_MAX);
    EXPECT_EQ(store().get(SettingKeys::allStar), INT_MAX);
    EXPECT_FALSE(mgr().costStar(-1)) << "a negative cost pays out";
    EXPECT_EQ(mgr().allStar, INT_MAX);
    mgr().allStar = INT_MIN;
    mgr().addStar(-1);
    EXPECT_EQ(mgr().allStar, INT_MIN);
    // Balance and cost are equal, so the cost is covered. Negating the cost first would overflow,
    // as INT_MIN has no positive counterpart.
    EXPECT_TRUE(mgr().costStar(INT_MIN)) << "INT_MIN - INT_MIN is 0";
    EXPECT_EQ(mgr().allStar, 0);
}

TEST_F(GameDataMgrTest, SetStarChangesTheStoreNotMemory) {
    mgr().allStar = 2;
    mgr().setStar(5);
    EXPECT_EQ(mgr().getStar(), 5);
    EXPECT_EQ(mgr().allStar, 2);
    // Counts from memory, not from the store: 2 + 1 = 3, which then overwrites the stored 5.
    mgr().addStar(1);
    EXPECT_EQ(mgr().allStar, 3);
    EXPECT_EQ(mgr().getStar(), 3);
}

TEST_F(GameDataMgrTest, StocksAndDayHaveNoMemoryCopy) {
    mgr().setScanNum(2);
    mgr().setFindNum(0);
    mgr().SetCurDay(3);
    EXPECT_EQ(store().get(SettingKeys::scan), 2);
    EXPECT_EQ(store().get(SettingKeys::find), 0);
    EXPECT_EQ(store().get(SettingKeys::_curDays), 3);
    store().set(SettingKeys::scan, 8);
    EXPECT_EQ(mgr().getScanNum(), 8);
}

} // namespace
