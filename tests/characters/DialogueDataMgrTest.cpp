/*
 * Checks where the dialogue table comes from: a remote address, the copy saved in the data
 * directory or the packaged table. start() makes a component, gives it a url and runs Init; the
 * tests then look at the entries it ended up with. The saved copy is state on disk, so what one
 * step writes decides what the next start in the same test falls back on.
 */
#include "content/ContentFixtures.h"

#include "characters/DialogueDataMgr.h"
#include "platform/core/Node.h"

using namespace engine;
using namespace contenttest;

namespace {

class DialogueDataMgrTest : public ContentTest {
protected:
    DialogueDataMgr* start(const std::string& url) {
        auto* data = Node::create("DialogueDataMgr")->addComponent<DialogueDataMgr>();
        data->url = url;
        data->Init();
        return data;
    }
    // Besides the wanted entry, the table holds a repeated id, an entry without an id and a bare
    // number. A size of 1 after loading therefore shows that the first "k" won and the two
    // malformed elements were dropped.
    static std::string table(const std::string& firstText) {
        return R"([{"id": "k", "unlockText": ")" + firstText + R"(", "type": 1},
                   {"id": "k", "unlockText": "later"}, {"unlockText": "no id"}, 7])";
    }
};

TEST_F(DialogueDataMgrTest, NoAddressTakesTheSavedOrPackagedTableWithoutARequest) {
    DialogueDataMgr* data = start("");
    EXPECT_TRUE(data->loaded);
    EXPECT_TRUE(data->dialogueDatas.count("tap_1")) << "the packaged table";
    EXPECT_FALSE(logged("DownLoadUtil")) << "nothing was requested";

    writeFile(dataDir_ / DialogueDataMgr::kCacheFile, table("saved"));
    data = start("");
    ASSERT_EQ(data->dialogueDatas.size(), 1u);
    EXPECT_EQ(data->dialogueDatas.at("k").unlockText, "saved") << "the first entry of an id stays";
    EXPECT_EQ(data->dialogueDatas.at("k").type, 1);
}

TEST_F(DialogueDataMgrTest, OnlyATableThatParsesIsTakenAndSaved) {
    server_.serve("/good.json", table("remote"));
    DialogueDataMgr* data = start(server_.url("/good.json"));
    ASSERT_TRUE(framesUntil([&] { return data->loaded; }));
    EXPECT_EQ(data->dialogueDatas.at("k").unlockText, "remote");
    EXPECT_EQ(readFile(dataDir_ / DialogueDataMgr::kCacheFile), table("remote"));

    // Garbage, an error page, an empty table and a failed request all leave the saved copy in place
    // and use it; with no saved copy, the packaged one.
    server_.serve("/garbage.json", "<html>an error page</html>");
    server_.serve("/empty.json", "[]");
    for (const std::string& url :
         {server_.url("/garbage.json"), server_.url("/empty.json"), server_.url("/status/500")}) {
        data = start(url);
        ASSERT_TRUE(framesUntil([&] { return data->loaded; })) << url;
        EXPECT_EQ(data->dialogueDatas.at("k").unlockText, "remote") << url;
        EXPECT_EQ(readFile(dataDir_ / DialogueDataMgr::kCacheFile), table("remote")) << url;
    }
    // With both the reply and the saved copy unreadable only the packaged table is left, and tap_1
    // tells it from the saved one, which held nothing but k.
    writeFile(dataDir_ / DialogueDataMgr::kCacheFile, "{broken");
    data = start(server_.url("/garbage.json"));
    ASSERT_TRUE(framesUntil([&] { return data->loaded; }));
    EXPECT_TRUE(data->dialogueDatas.count("tap_1")) << "a broken saved copy gives way to the packaged one";
}

} // namespace
