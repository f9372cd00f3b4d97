/*
 * Checks the remote switch that turns ads off for a given channel and build. The helper creates
 * the component on an inactive node so that build values and channel are in place before it wakes;
 * tests then either parse text directly or let the real load fail against the closed port.
 */
#include "AdsFixture.h"

#include "monetisation/ADS_SwitchData.h"

using namespace adstest;

namespace {

class ADS_SwitchDataTest : public AdsTest {
protected:
    // This build: Build 1, ADS_local 1, channel "Taptap".
    ADS_SwitchData* holder(bool load) {
        // These values must be set before the node becomes active, because the component takes
        // them over when it wakes.
        engine::BuildSettings::instance().set("Build", 1);
        engine::BuildSettings::instance().set("ADS_local", 1);
        native_->values().channel = "Taptap";
        engine::Node* n = engine::Node::create("switch");
        n->setActive(false);
        auto* data = n->addComponent<ADS_SwitchData>();
        // With load false the component still wakes and becomes the instance, but being disabled
        // it does not start its download.
        data->setEnabled(load);
        n->setActive(true);
        return data;
    }
};

// One match is enough: build "1" equals Build 1 and hides ads even though ads_local "0" differs
// from 1. With no entry for the channel, parsing still succeeds and ads are shown.
TEST_F(ADS_SwitchDataTest, TheChannelsEntryHidesAdsWhenEitherValueMatchesThisBuild) {
    ADS_SwitchData* data = holder(false);
    ASSERT_EQ(ADS_SwitchData::Instance(), data);
    EXPECT_EQ(data->Build, 1);
    EXPECT_EQ(data->ADS_local, 1);
    struct Case {
        const char* name;
        std::string text;
        bool shows;
    } cases[] = {
        {"both differ", R"([{"channel":"Taptap","build":"0","ads_local":"0"}])", true},
        {"build equal, ads_local differs", R"([{"channel":"Taptap","build":"1","ads_local":"0"}])", false},
        {"ads_local equal", R"([{"channel":"Taptap","build":"0","ads_local":"1"}])", false},
        {"numbers as JSON integers", R"([{"channel":"Taptap","build":1,"ads_local":0}])", false},
        {"the first entry of the channel counts",
         R"([{"channel":"Taptap","build":"0","ads_local":"0"},{"channel":"Taptap","build":"1","ads_local":"1"}])",
         true},
        {"another channel's entry", R"([{"channel":"moren","build":"1","ads_local":"1"}])", true},
        {"channel names are exact", R"([{"channel":"taptap","build":"1","ads_local":"1"}])", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the opposite value proves that parsing wrote the result rather than left
        // it alone.
        data->gameShowADS = !c.shows;
        EXPECT_TRUE(data->ParsingContent(c.text));
        EXPECT_EQ(data->GetGameShowADS(), c.shows);
    }
}

TEST_F(ADS_SwitchDataTest, WithoutTheFileAdsAreOffForTheRun) {
    ADS_SwitchData* data = holder(true);
    EXPECT_TRUE(data->GetGameShowADS()) << "on until the load has ended";
    // The refused connection takes some frames to be noticed, so the test waits for the log line
    // and only then expects ads to be off.
    ASSERT_TRUE(framesUntil([&] { return logged("config == null , load local"); }, 60));
    EXPECT_FALSE(data->GetGameShowADS());
    EXPECT_EQ(data->url_ADS_data, refusing_.base() + "/resource/file/nookfind/seekrow_ADS_switch.json");
}

TEST_F(ADS_SwitchDataTest, TheServedFileForTheDefaultChannelLeavesAdsOnForThisBuild) {
    const fs::path file = fs::path(MIRA_SOURCE_RESOURCES).parent_path() /
                          "server/tree/resource/file/nookfind/seekrow_ADS_switch.json";
    ADS_SwitchData* data = holder(false);
    // Replaces the "Taptap" taken at wake-up, so the file's "moren" entry is the one compared. The
    // test reads the real served file and therefore fails if that entry is changed to match Build
    // 1 or ADS_local 1.
    data->channelName = "moren";
    ASSERT_TRUE(data->ParsingContent(readFile(file)));
    EXPECT_TRUE(data->GetGameShowADS());
}

} // namespace
