/*
 * Checks a component that is the instance and knows its URL as soon as it is added, yet requests
 * nothing until StartLoadConfigAsset is called. The load then runs over frames, while
 * ParsingContent can be called alone with text.
 */
#include "ContentFixtures.h"

#include "content/OnLineConfig.h"
#include "platform/core/Node.h"

using namespace engine;
using namespace contenttest;

namespace {

using OnLineConfigTest = ContentTest;

TEST_F(OnLineConfigTest, NeverLoadsByItselfAndItsLoadFallsBackToThePackagedCopy) {
    auto* online = Node::create("root")->addComponent<OnLineConfig>();
    EXPECT_EQ(OnLineConfig::Instance(), online);
    EXPECT_EQ(online->url_IOS, server_.url("/resource/file/nookfind/seekrow_iOS_config_CN.json"));
    // Gives a request that starts by itself time to show up as a hit.
    runFor(0.5);
    EXPECT_EQ(server_.hits("/resource/file/nookfind/seekrow_iOS_config_CN.json"), 0);
    EXPECT_EQ(online->IDFA_request_interval, 0);

    // This test serves nothing at the URL, so the interval can only come from the packaged copy.
    online->StartLoadConfigAsset();
    ASSERT_TRUE(framesUntil([&] { return online->IDFA_request_interval != 0; }));
    EXPECT_EQ(online->IDFA_request_interval, 24) << "the packaged copy";
    EXPECT_TRUE(logged("OnLineConfig == null , load local"));
}

TEST_F(OnLineConfigTest, MembersAreOptionalIntegers) {
    auto* online = Node::create("root")->addComponent<OnLineConfig>();
    EXPECT_TRUE(online->ParsingContent(R"({"IDFA_request_switch":"1"})"));
    EXPECT_EQ(online->IDFA_request_switch, 1);
    EXPECT_EQ(online->IDFA_request_interval, 0);
    // The switch is valid and comes first, but "soon" is no number, so the switch must not turn 0
    // either.
    EXPECT_FALSE(online->ParsingContent(R"({"IDFA_request_switch":0,"IDFA_request_interval":"soon"})"));
    EXPECT_EQ(online->IDFA_request_switch, 1) << "a refused document changes nothing";
}

} // namespace
