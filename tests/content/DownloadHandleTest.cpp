/*
 * Checks how DownloadHandle passes requests to its loader, what each kind of download yields, and
 * who hears about completions. run() starts an awaitable on the owner component through capture()
 * and steps frames until the value is there. The handle keeps its loader from one request to the
 * next, so the order of requests within a test matters.
 */
#include "ContentFixtures.h"

#include "content/DownloadHandle.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"
#include "platform/net/AssetPackage.h"

using namespace engine;
using namespace contenttest;

namespace {

class DownloadHandleTest : public ContentTest {
protected:
    Outcome<LoadedResource> run(Awaitable<LoadedResource> load) {
        Outcome<LoadedResource> out;
        owner_->startRoutine(capture(std::move(load), out));
        // Waits on finished rather than on the value, because a failed load also completes, with
        // an empty result.
        EXPECT_TRUE(framesUntil([&] { return out.finished; }));
        return out;
    }
    void SetUp() override {
        ContentTest::SetUp();
        owner_ = Node::create("owner")->addComponent<Component>();
    }
    Component* owner_ = nullptr;
    DownloadHandle handle_;
};

TEST_F(DownloadHandleTest, OnlyTheFirstRequestsHandlerIsSubscribedAndHearsEveryCompletion) {
    server_.serve("/one", "1");
    server_.serve("/two", "2");
    std::vector<std::string> first, second;
    auto hear = [](std::vector<std::string>& into) {
        return [&into](const LoadedResource&, const ResourceLoadCompletedEventArgs& args) {
            // The names recorded are expected to be the served bodies "1" and "2", not the paths
            // "/one" and "/two".
            into.push_back(args.ResourceName);
        };
    };
    auto a = run(handle_.StartAsyncResources(server_.url("/one"), downloadType::handle, hear(first)));
    auto b = run(handle_.StartAsyncResources(server_.url("/two"), downloadType::handle, hear(second)));
    EXPECT_EQ(std::get<std::string>(a.value), "1");
    EXPECT_EQ(std::get<std::string>(b.value), "2");
    EXPECT_EQ(first, (std::vector<std::string>{"1", "2"}));
    // The second request passed its own handler, yet that handler hears nothing, not even its own
    // download; the first handler hears both.
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(handle_.loader->ResourceLoadingCompleted.size(), 1u);
}

TEST_F(DownloadHandleTest, TheRunsHandleEndsWithItsServices) {
    server_.serve("/one", "1");
    DownloadHandle& runs = DownloadHandle::Instance();
    EXPECT_EQ(&DownloadHandle::Instance(), &runs);
    run(runs.StartAsyncResources(server_.url("/one"), downloadType::handle, {}));
    ASSERT_TRUE(runs.loader);
    // A reset is a new run: its first request subscribes its own handler again.
    Services::current().reset();
    // Asks Instance() again instead of using runs, which belonged to the services just reset.
    EXPECT_FALSE(DownloadHandle::Instance().loader);
}

TEST_F(DownloadHandleTest, KindsDispatchAndFailuresGiveNothing) {
    server_.serve("/p.zip", makeZip({{"a.txt", "a"}}));
    auto package = run(handle_.StartAsyncResources(server_.url("/p.zip"), downloadType::assetsBundle, {}));
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<AssetPackage>>(package.value));
    auto missing = run(handle_.StartAsyncResources(server_.url("/status/404"), downloadType::handle, {}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(missing.value));
}

TEST_F(DownloadHandleTest, TypeOutsideTheKindsCompletesAtOnceWithNothing) {
    for (int value : {4, -1, 99}) {
        Outcome<LoadedResource> out;
        owner_->startRoutine(capture(
            handle_.StartAsyncResources(server_.url("/one"), static_cast<downloadType>(value), {}), out));
        // No frames are stepped in this test, so finished can only be true if the awaitable
        // completed inside startRoutine.
        EXPECT_TRUE(out.finished) << value << ": no frame passes";
        EXPECT_TRUE(std::holds_alternative<std::monostate>(out.value));
    }
    // The server's catch-all route counts a hit even for a path it answers with 404, so zero means
    // that no request arrived, although "/one" is not served here.
    EXPECT_EQ(server_.hits("/one"), 0);
}

} // namespace
