/*
 * Runs DownLoadUtil::RequestDownloadData against the loopback server and checks both what the
 * callback is told and what is left in the data folder. The tests go through download(), which
 * starts the routine on a component, steps frames so that the HTTP client is polled, and returns
 * the reports it collected. Comparing that whole list also shows that one request makes one
 * report.
 */
#include "ContentFixtures.h"

#include "content/DownLoadUtil.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"

using namespace engine;
using namespace contenttest;

namespace {

class DownLoadUtilTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        owner_ = Node::create("owner")->addComponent<Component>();
        server_.serve("/d.json", R"({"dialogue":1})");
    }
    // Runs one download; the reports it made.
    std::vector<std::pair<int, std::string>> download(const std::string& url, const std::string& savePos,
                                                      bool needSave) {
        std::vector<std::pair<int, std::string>> reports;
        bool done = false;
        owner_->startRoutine(DownLoadUtil::RequestDownloadData(
            url, savePos,
            [&](int result, const std::string& content) {
                reports.emplace_back(result, content);
                done = true;
            },
            needSave));
        EXPECT_TRUE(framesUntil([&] { return done; }));
        return reports;
    }
    Component* owner_ = nullptr;
};

using Reports = std::vector<std::pair<int, std::string>>;

TEST_F(DownLoadUtilTest, SuccessReplacesTheFileAndHandsTheText) {
    // The old text is longer than the new one, so bytes left over from an overwrite in place would
    // show up in the comparison below.
    writeFile(dataDir_ / "DialogueData.db", "an older and much longer copy of the document");
    EXPECT_EQ(download(server_.url("/d.json"), "DialogueData.db", true), (Reports{{1, R"({"dialogue":1})"}}));
    EXPECT_EQ(readFile(dataDir_ / "DialogueData.db"), R"({"dialogue":1})");
    EXPECT_FALSE(fs::exists(dataDir_ / "DialogueData.db.part"));
}

TEST_F(DownLoadUtilTest, FailureReportsZeroAndLeavesTheFile) {
    writeFile(dataDir_ / "DialogueData.db", "kept");
    // Three ways to fail: no URL, an error status that still carries an HTML body, and a body cut
    // off after 13 of its 100 announced bytes. The empty content expected shows that neither the
    // error page nor the partial text is handed on.
    for (const std::string& url : {std::string(), server_.url("/status/404"), server_.url("/truncated")}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(download(url, "DialogueData.db", true), (Reports{{0, ""}}));
        EXPECT_EQ(readFile(dataDir_ / "DialogueData.db"), "kept");
    }
}

TEST_F(DownLoadUtilTest, WithoutNeedSaveOnlyHandsTheText) {
    EXPECT_EQ(download(server_.url("/d.json"), "DialogueData.db", false),
              (Reports{{1, R"({"dialogue":1})"}}));
    EXPECT_FALSE(fs::exists(dataDir_ / "DialogueData.db"));
}

TEST_F(DownLoadUtilTest, ASavePosThatIsNotAPlainNameWritesNothing) {
    for (const std::string& savePos :
         {std::string("../escaped.db"), std::string("sub/x.db"), std::string("..")}) {
        SCOPED_TRACE(savePos);
        EXPECT_EQ(download(server_.url("/d.json"), savePos, true).size(), 1u);
    }
    EXPECT_FALSE(fs::exists(dataDir_.parent_path() / "escaped.db"));
    // Counts entries of every kind, so a "sub" folder or a leftover ".part" file would fail the
    // test too.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDir_), fs::directory_iterator()), 0);
}

} // namespace
