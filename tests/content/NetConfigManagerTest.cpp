/*
 * Checks that a JSON object becomes an ordered list of keys and text values, and that components
 * created in a scene fill that list from the loopback server. The first test hands text straight
 * to ParsingContent and needs no frames. The second serves the file before it creates any
 * component, then lets frames run until both lists have filled.
 */
#include "ContentFixtures.h"

#include "content/NetConfigManager.h"
#include "platform/core/Node.h"

using namespace engine;
using namespace contenttest;

namespace {

using NetConfigManagerTest = ContentTest;

TEST_F(NetConfigManagerTest, EveryMemberBecomesAnItemInDocumentOrderWithItsValueAsText) {
    auto* config = Node::create("root")->addComponent<NetConfigManager>();
    ASSERT_TRUE(config->ParsingContent(R"({"zeta":50,"alpha":"text","mid":{"a":1},"flag":true,"zeta":7})"));
    std::vector<std::pair<std::string, std::string>> items;
    for (const auto& item : config->netItemsList)
        items.emplace_back(item.itemKey, item.itemValue);
    // A repeated member keeps the last value, in the place of the first.
    EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{
                         {"zeta", "7"}, {"alpha", "text"}, {"mid", R"({"a":1})"}, {"flag", "true"}}));
    EXPECT_EQ(config->GetItemValue("alpha"), "text");
    EXPECT_EQ(config->GetItemValue("missing"), "");
    // Valid JSON that is not an object is refused just like text that is no JSON, and the four
    // items of the earlier parse stay.
    EXPECT_FALSE(config->ParsingContent("[1,2]"));
    EXPECT_FALSE(config->ParsingContent("<html>"));
    EXPECT_EQ(config->netItemsList.size(), 4u);
}

TEST_F(NetConfigManagerTest, FirstToStartIsTheInstanceAndLoadsTheRemoteFile) {
    server_.serve("/resource/file/nookfind/seekrow_abtest_config.json", R"({"level_abtest":30})");
    auto* first = Node::create("a")->addComponent<NetConfigManager>();
    // Frames run here so that the first component starts before the second exists.
    frames();
    auto* second = Node::create("b")->addComponent<NetConfigManager>();
    ASSERT_TRUE(framesUntil([&] { return !first->netItemsList.empty() && !second->netItemsList.empty(); }));
    EXPECT_EQ(NetConfigManager::Instance(), first);
    EXPECT_EQ(first->GetItemValue("level_abtest"), "30");
    EXPECT_EQ(first->configUrl_AB, server_.url("/resource/file/nookfind/seekrow_abtest_config.json"));
}

} // namespace
