/*
 * Checks how interstitial rules are chosen per channel and kept between runs. A rules text is
 * decoded, the channel's entry or "Default" is looked up, a weighted draw picks one of its rule
 * sets, and the result goes to the settings store, where the next start finds it. Decode tests use
 * an owner whose download is held back; the last test lets the real load run with the server down
 * and checks which fallback text is used.
 */
#include "AdsFixture.h"

#include "core/SettingKeys.h"
#include "monetisation/AdsControllerMgr.h"
#include "platform/core/Resources.h"
#include "platform/net/BodyExcerpt.h"

using namespace adstest;

namespace {

// Two channels: "Taptap" with a 30/70 split and the "Default" entry.
const std::string kRules = R"([
  {"channelname": "Default", "rate": "100",
   "config": [{"interstitial_start_level": 4, "interstitial_interval": 2, "interstitial_CD": 45}]},
  {"channelname": "Taptap", "rate": "30_70",
   "config": [{"interstitial_start_level": 5, "interstitial_interval": 2, "interstitial_CD": 60},
              {"interstitial_start_level": 6, "interstitial_interval": 3, "interstitial_CD": 90}]}
])";

class AdsControllerMgrTest : public AdsTest {
protected:
    // An owner whose load is not started, for decode tests.
    AdsControllerMgr* owner(const std::string& channel) {
        // The channel must be set before the node becomes active, because the component reads it
        // on waking.
        native_->values().channel = channel;
        engine::Node* n = engine::Node::create("owner");
        n->setActive(false);
        auto* mgr = n->addComponent<AdsControllerMgr>();
        // Disabled, the component still wakes and reads the stored rules but does not start
        // loading, so JsonDecoder runs on the test's text alone.
        mgr->setEnabled(false);
        n->setActive(true);
        return mgr;
    }
    std::vector<nlohmann::json> abtest() {
        std::vector<nlohmann::json> out;
        // Other user properties go through the same native method, so only texts that mention
        // ads_abtest are kept.
        for (auto& args : native_->argsOf("setThinkingDataUserProperty"))
            if (args[0].get<std::string>().find("ads_abtest") != std::string::npos) out.push_back(args[0]);
        return out;
    }
};

// Weights are added from the left until the sum exceeds the draw. For "30_70" a draw of 29 is
// below 30 and gives index 0, while 30 is not, so the sum of 100 gives index 1. For "20_30" the
// sums are 20 and 50, so a draw of 50 passes both and falls back to index 0.
TEST(AdsControllerMgrPick, TheFirstRunningSumAboveTheDrawPicksTheRuleSet) {
    struct Case {
        const char* rate;
        int draw, index;
    } cases[] = {
        {"30_70", 0, 0},
        {"30_70", 29, 0},
        {"30_70", 30, 1},
        {"30_70", 99, 1},
        {"20_30", 19, 0},
        {"20_30", 49, 1},
        {"20_30", 50, 0},
        {"20_30", 99, 0}, // under 100: the first set
        {"100", 99, 0},
        {"0_100", 0, 1},
        {"", 10, 0},
        // Not a rate: weights outside 0..100 or not numbers pick the first set, with no overflow.
        {"-2147483648_-2147483648_100", 50, 0},
        {"2147483647_2147483647", 50, 0},
        {"30_x", 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " draw " + std::to_string(c.draw));
        EXPECT_EQ(AdsControllerMgr::pickIndex(c.rate, c.draw), c.index);
    }
}

TEST(AdsControllerMgrRules, ABadRateIsNoRulesDocumentSoItIsNeverCached) {
    // The shared tail closes the document around the rate, so the rate is the one thing that
    // differs between the accepted and the rejected texts.
    const std::string config =
        R"(,"config":[{"interstitial_start_level":1,"interstitial_interval":1,"interstitial_CD":1}]}])";
    EXPECT_TRUE(AdsControllerMgr::IsRulesDocument(R"([{"channelname":"Default","rate":"100")" + config));
    // One bad weight rejects the whole document: 101 is above the range, -1 below it, "fifty" is
    // no number, and "50__50" has an empty weight in the middle.
    for (const char* rate : {"-2147483648_-2147483648_100", "101", "50_-1", "fifty", "50__50"})
        EXPECT_FALSE(AdsControllerMgr::IsRulesDocument(R"([{"channelname":"Default","rate":")" +
                                                       std::string(rate) + "\"" + config))
            << rate;
}

TEST_F(AdsControllerMgrTest, StartsWithTheStoredRulesOrTheirDefaults) {
    AdsControllerMgr* mgr = owner("Taptap");
    EXPECT_EQ(mgr->channelName, "Taptap");
    EXPECT_EQ(mgr->info.start_level, 3);
    EXPECT_EQ(mgr->info.interval, 1);
    EXPECT_EQ(mgr->info.CD, 30);
    // With no stored index, waking alone already reports -1 as the test group.
    EXPECT_EQ(abtest(), std::vector<nlohmann::json>{R"({"ads_abtest":-1})"}) << "no rule set drawn yet";
}

TEST_F(AdsControllerMgrTest, ADrawIsStoredReportedAndReusedOnTheNextStart) {
    auto& s = engine::Settings::current();
    AdsControllerMgr* mgr = owner("Taptap");
    ASSERT_TRUE(mgr->JsonDecoder(kRules));
    ASSERT_TRUE(s.hasKey(SettingKeys::interAB));
    // The draw is random, so the expectations below are worked out from the stored index instead
    // of a fixed one.
    const int drawn = s.get(SettingKeys::interAB);
    ASSERT_TRUE(drawn == 0 || drawn == 1);
    EXPECT_EQ(mgr->info.start_level, drawn == 0 ? 5 : 6);
    EXPECT_EQ(s.get(SettingKeys::interstitial_CD), drawn == 0 ? 60 : 90);
    ASSERT_EQ(abtest().size(), 2u);
    // The reported group is the index plus one: index 0 is sent as 1 and index 1 as 2. It follows
    // the -1 sent at wake-up, which makes two reports.
    EXPECT_EQ(abtest().back(), nlohmann::json("{\"ads_abtest\":" + std::to_string(drawn + 1) + "}"));

    // Any later decode takes the stored set, whatever the weights say now.
    s.set(SettingKeys::interAB, 1 - drawn);
    native_->calls.clear();
    AdsControllerMgr* later = owner("Taptap");
    ASSERT_TRUE(later->JsonDecoder(kRules));
    EXPECT_EQ(later->info.start_level, drawn == 0 ? 6 : 5);
    EXPECT_EQ(s.get(SettingKeys::interAB), 1 - drawn);
    // With an index already stored, neither waking nor decoding sends a group.
    EXPECT_TRUE(abtest().empty()) << "nothing drawn, nothing reported";
}

TEST_F(AdsControllerMgrTest, AChannelMissingFromTheFileUsesDefault) {
    AdsControllerMgr* mgr = owner("Xiaomi");
    ASSERT_TRUE(mgr->JsonDecoder(kRules));
    ASSERT_TRUE(mgr->curInterialInfos.has_value());
    EXPECT_EQ(mgr->curInterialInfos->channelname, "Default");
    // Both entries are kept in the full list; only the current one falls back to Default.
    EXPECT_EQ(mgr->AllInterialInfos.size(), 2u);
    EXPECT_EQ(mgr->info.start_level, 4);
    EXPECT_EQ(mgr->info.CD, 45);
}

TEST_F(AdsControllerMgrTest, AFailedDecodeKeepsTheStoredRules) {
    auto& s = engine::Settings::current();
    // "Taptap" has rule sets 0 and 1, so a stored index of 2 points past them. The decode then
    // fails as a whole instead of drawing again, and the index stays 2.
    s.set(SettingKeys::interAB, 2);
    s.set(SettingKeys::interstitial_start_level, 7);
    s.set(SettingKeys::interstitial_interval, 4);
    s.set(SettingKeys::interstitial_CD, 120);
    struct Case {
        const char* name;
        std::string channel, text;
    } cases[] = {
        {"stored index past the rule sets", "Taptap", kRules},
        {"no Default entry", "Xiaomi", R"([{"channelname":"Taptap","rate":"100","config":[]}])"},
        {"not an array", "Taptap", R"({"channelname":"Default"})"},
        {"a channel twice", "Taptap",
         R"([{"channelname":"Default","rate":"100","config":[]},{"channelname":"Default","rate":"100","config":[]}])"},
        {"not JSON", "Taptap", "<html>"},
        {"a rate out of range", "Taptap",
         R"([{"channelname":"Default","rate":"-2147483648_-2147483648_100","config":[{"interstitial_start_level":1,
             "interstitial_interval":1,"interstitial_CD":1}]}])"},
        {"an integer out of range", "Taptap",
         R"([{"channelname":"Default","rate":"100","config":[{"interstitial_start_level":99999999999,
             "interstitial_interval":1,"interstitial_CD":1}]}])"},
        {"text where an integer belongs", "Taptap",
         R"([{"channelname":"Default","rate":"100","config":[{"interstitial_start_level":"x",
             "interstitial_interval":1,"interstitial_CD":1}]}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new owner per case reads 7, 4 and 120 from the store on waking, so the checks below
        // show that a failed decode changed neither the owner's rules nor the stored index.
        AdsControllerMgr* mgr = owner(c.channel);
        EXPECT_FALSE(mgr->JsonDecoder(c.text));
        EXPECT_EQ(mgr->info.start_level, 7);
        EXPECT_EQ(mgr->info.interval, 4);
        EXPECT_EQ(mgr->info.CD, 120);
        EXPECT_EQ(s.get(SettingKeys::interAB), 2);
    }
}

TEST_F(AdsControllerMgrTest, WithTheServerDownTheFirstStartDecodesThePackagedCopyALaterOneTheCache) {
    native_->values().channel = "Taptap";
    // This component is left enabled, so it starts its real load, which ends at the refused port.
    auto* first = engine::Node::create("first")->addComponent<AdsControllerMgr>();
    ASSERT_TRUE(framesUntil([&] { return first->curInterialInfos.has_value(); }, 120));
    const std::string packaged = *engine::Resources::loadText("AdConfig");
    EXPECT_TRUE(logged("jsoncontent: " + engine::BodyExcerpt::of(packaged)));
    EXPECT_EQ(first->curInterialInfos->channelname, "Default") << "the packaged copy has only Default";
    EXPECT_FALSE(fs::exists(dataDir_ / "AdConfig.db")) << "a failed download leaves no cache";
    // The first owner is destroyed before the second is created, so the later result cannot come
    // from the earlier load.
    first->node().destroy();

    // A cache from an earlier successful download; the server is down again.
    std::ofstream(dataDir_ / "AdConfig.db") << kRules;
    // Clears the excerpt logged by the first start, so the check below sees what the later one
    // decoded.
    log_.clear();
    auto* later = engine::Node::create("later")->addComponent<AdsControllerMgr>();
    ASSERT_TRUE(framesUntil([&] { return later->curInterialInfos.has_value(); }, 120));
    EXPECT_EQ(later->curInterialInfos->channelname, "Taptap");
    EXPECT_TRUE(logged("jsoncontent: " + engine::BodyExcerpt::of(kRules)));
    EXPECT_EQ(readFile(dataDir_ / "AdConfig.db"), kRules) << "the cache is left as it was";
    // Unlike AdsManager, where the first object stays the instance, a newer owner takes over here.
    EXPECT_EQ(AdsControllerMgr::Instance(), later) << "the latest one created";
}

} // namespace
