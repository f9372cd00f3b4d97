/*
 * Follows DownloadProgress through a package download: the percentage it logs, the bar it fills,
 * the package it returns and its subscription to the loader. The server's gate holds a transfer
 * part way, so a test can look at an intermediate state before letting it finish. The component
 * keeps one loader over several requests, and disabling the component empties that loader's
 * handler list.
 */
#include "ContentFixtures.h"

#include "content/DownloadProgress.h"
#include "platform/core/Node.h"
#include "platform/net/AssetPackage.h"
#include "platform/ui/Image.h"

using namespace engine;
using namespace contenttest;

namespace {

class DownloadProgressTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Node* bar = Node::createUi("bar");
        fill_ = bar->addComponent<Image>();
        fill_->setFillMethod(Image::FillMethod::Horizontal);
        fill_->setFillAmount(0);
        progress_ = bar->addComponent<DownloadProgress>();
        progress_->progressFill = fill_;
    }
    Image* fill_ = nullptr;
    DownloadProgress* progress_ = nullptr;
};

TEST_F(DownloadProgressTest, LogsTruncatedPercentageAndFillsTheBarThenCompletes) {
    // The body has to be a real zip, since the result is an opened package, and exactly 100000
    // bytes long, so that the first 12345 sent give the fraction 0.12345.
    server_.serveProgress(makeZipOfSize(LoopbackServer::kProgressTotal));
    Outcome<std::shared_ptr<AssetPackage>> out;
    progress_->startRoutine(capture(progress_->StartAsyncResources(server_.url("/progress")), out));
    EXPECT_TRUE(logged("download   --------- "));
    // 12345 of 100000 bytes: 0.12345 shows as 12.34, not 12.35 (0.00 may come first, before any byte).
    ASSERT_TRUE(framesUntil([&] { return logged("Downloading......12.34%"); }));
    // Only the logged text is cut to two decimals; the bar gets the full fraction. The gate is
    // still closed here, so the value cannot move on.
    EXPECT_NEAR(fill_->fillAmount(), 0.12345f, 1e-6f);
    server_.openGate();
    ASSERT_TRUE(framesUntil([&] { return out.finished; }));
    ASSERT_NE(out.value, nullptr);
    EXPECT_EQ(out.value->name(), "progress");
    EXPECT_TRUE(logged("Download completed.progress"));
    EXPECT_EQ(fill_->fillAmount(), 1.0f);
    // Counted after completion, so the five idle frames that follow must add nothing.
    const int lines = loggedCount("Downloading......");
    frames(5);
    EXPECT_EQ(loggedCount("Downloading......"), lines) << "nothing is logged once no request runs";
}

TEST_F(DownloadProgressTest, SecondDownloadReusesTheLoaderAndItsSingleHandler) {
    server_.serve("/g1-01-kitchen", makeZip({{"level.json", "{}"}}));
    for (int i = 0; i < 2; ++i) {
        Outcome<std::shared_ptr<AssetPackage>> out;
        progress_->startRoutine(capture(progress_->StartAsyncResources(server_.url("/g1-01-kitchen")), out));
        ASSERT_TRUE(framesUntil([&] { return out.finished; }));
        EXPECT_NE(out.value, nullptr);
        // Were a handler subscribed per request, the size would be 2 on the second pass.
        EXPECT_EQ(progress_->loader->ResourceLoadingCompleted.size(), 1u);
        EXPECT_EQ(loggedCount("Download completed.g1-01-kitchen"), i + 1);
    }
}

TEST_F(DownloadProgressTest, FailureGivesNothingAndDisablingUnsubscribes) {
    Outcome<std::shared_ptr<AssetPackage>> failed;
    progress_->startRoutine(capture(progress_->StartAsyncResources(server_.url("/status/404")), failed));
    ASSERT_TRUE(framesUntil([&] { return failed.finished; }));
    EXPECT_EQ(failed.value, nullptr);
    EXPECT_EQ(progress_->loader->DownloadProgress(), -1.0f) << "set, but no request any more";
    progress_->setEnabled(false);
    // The loader itself outlives the disabling; only its handlers are gone.
    EXPECT_TRUE(progress_->loader->ResourceLoadingCompleted.empty());
}

} // namespace
