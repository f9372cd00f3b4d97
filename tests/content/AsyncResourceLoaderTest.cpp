/*
 * Runs the loader's text, package, texture and audio loads against the local test server. A load
 * starts its request when called and gives its result to the routine awaiting it, while
 * isProgressing, requestCache and DownloadProgress describe the latest request on the loader.
 * Success raises the completed event, whose names are collected here. The kinds fail differently:
 * text, package and texture loads finish with an empty result, but a failed audio load ends the
 * awaiting routine.
 */
#include "ContentFixtures.h"

#include "content/AsyncResourceLoader.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/net/AssetPackage.h"
#include "platform/net/HttpRequest.h"
#include "platform/render/Texture.h"

using namespace engine;
using namespace contenttest;

namespace {

class AsyncResourceLoaderTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        owner_ = Node::create("owner")->addComponent<Component>();
        loader_ = AsyncResourceLoader::create();
        loader_->ResourceLoadingCompleted.add(
            [this](const LoadedResource&, const ResourceLoadCompletedEventArgs& args) {
                names_.push_back(args.ResourceName);
            });
    }
    // Awaits the load in a routine on owner_ and runs frames until it finishes. The time-out check
    // is an EXPECT because ASSERT can only be used in functions returning void.
    template <class T>
    Outcome<T> run(Awaitable<T> load) {
        Outcome<T> out;
        owner_->startRoutine(capture(std::move(load), out));
        EXPECT_TRUE(framesUntil([&] { return out.finished; })) << "the load never ended";
        return out;
    }

    Component* owner_ = nullptr;
    std::shared_ptr<AsyncResourceLoader> loader_;
    std::vector<std::string> names_;
};

TEST_F(AsyncResourceLoaderTest, TextArrivesInTheResultAndTheCompletedEvent) {
    server_.serve("/a.json", R"({"a":1})");
    auto load = loader_->LoadHandle(server_.url("/a.json"));
    // Nothing awaits the load yet, so the request must already have begun inside LoadHandle.
    EXPECT_TRUE(loader_->isProgressing) << "set when the request starts";
    auto out = run(std::move(load));
    ASSERT_TRUE(out.value.has_value());
    EXPECT_EQ(*out.value, R"({"a":1})");
    EXPECT_EQ(names_, std::vector<std::string>{R"({"a":1})"}) << "the args carry the text itself";
    EXPECT_FALSE(loader_->isProgressing);
    // -1 is what the progress reads once there is no current request.
    EXPECT_EQ(loader_->DownloadProgress(), -1.0f);
}

// After a failure isProgressing stays true while requestCache is emptied, so isProgressing alone
// does not tell that a request is still running.
TEST_F(AsyncResourceLoaderTest, FailedTextLeavesProgressingSetAndNoRequest) {
    RefusingPort refusing;
    for (const std::string& url :
         {server_.url("/status/404"), server_.url("/status/500"), refusing.base() + "/x",
          server_.url("/stall"), server_.url("/truncated")}) {
        SCOPED_TRACE(url);
        auto out = run(loader_->LoadHandle(url));
        EXPECT_FALSE(out.value.has_value());
        EXPECT_TRUE(loader_->isProgressing) << "a failure does not clear it";
        EXPECT_EQ(loader_->requestCache, nullptr);
        EXPECT_EQ(loader_->DownloadProgress(), -1.0f);
    }
    EXPECT_TRUE(logged("HTTP 404"));
    EXPECT_TRUE(names_.empty());
}

TEST_F(AsyncResourceLoaderTest, PackageOnlyFromASoundZipWithinTheBound) {
    const std::string zip = makeZip({{"level.json", R"({"items":[]})"}});
    server_.serve("/resource/inookfind/test/Android/g1-00-001aaaa", zip);
    // Half an archive followed by filler: the server answers with success, but the zip directory
    // at the end is gone, so the content has to be rejected when it is opened.
    server_.serve("/corrupt", zip.substr(0, zip.size() / 2) + std::string(64, '\x7f'));
    // 64 * 1024 + 1 is 65537 bytes, one more than the body bound set below.
    server_.serve("/large", std::string(64 * 1024 + 1, 'x'));
    HttpClient::instance().setMaxBodyBytes(std::size_t{64} * 1024);
    struct Case {
        const char* path;
        bool loads;
    } cases[] = {
        {"/resource/inookfind/test/Android/g1-00-001aaaa", true},
        {"/corrupt", false},
        {"/large", false},
        {"/status/500", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto out = run(loader_->LoadAssetBundle(server_.url(c.path)));
        EXPECT_EQ(out.value != nullptr, c.loads);
        if (c.loads) {
            // The package takes its name from the last segment of the address.
            EXPECT_EQ(out.value->name(), "g1-00-001aaaa");
            EXPECT_EQ(out.value->readText("level.json"), R"({"items":[]})");
        }
    }
    EXPECT_EQ(names_, std::vector<std::string>{"g1-00-001aaaa"});
}

TEST_F(AsyncResourceLoaderTest, TextureOnlyFromAPicture) {
    server_.serve("/pic.png", makePng(6, 3, dataDir_));
    server_.serve("/garbage.png", "<html>not a picture</html>");
    auto picture = run(loader_->LoadTexture2D(server_.url("/pic.png")));
    ASSERT_NE(picture.value, nullptr);
    EXPECT_EQ(picture.value->width(), 6);
    EXPECT_EQ(picture.value->height(), 3);
    EXPECT_EQ(run(loader_->LoadTexture2D(server_.url("/garbage.png"))).value, nullptr);
    // The page served as garbage.png arrives intact but is no picture, so it yields null and
    // raises no completed event.
    EXPECT_EQ(names_, std::vector<std::string>{"pic.png"});
}

TEST_F(AsyncResourceLoaderTest, FailedAudioEndsTheAwaitingRoutineAndKeepsTheRequest) {
    Outcome<std::shared_ptr<AudioClip>> out;
    // Started by hand because run() expects the load to finish, and this one ends its routine with
    // an exception. The log line is the sign to wait for.
    owner_->startRoutine(
        capture(loader_->LoadAudio(server_.url("/status/404"), AsyncResourceLoader::AudioType::WAV), out));
    ASSERT_TRUE(framesUntil([&] { return logged("routine ended by an exception"); }));
    // A few more frames give a late result the chance to show up before the outcome is checked.
    frames(3);
    EXPECT_FALSE(out.finished);
    EXPECT_TRUE(loader_->isProgressing);
    ASSERT_NE(loader_->requestCache, nullptr) << "the audio kind does not clear it";
    EXPECT_EQ(loader_->requestCache->status(), 404);
}

// Two requests overlap on one loader. The second takes over requestCache, and its completion
// clears isProgressing although the stalled one is still open. The stalled load still reports its
// own failure to its own awaiter.
TEST_F(AsyncResourceLoaderTest, FieldsFollowTheLatestRequest) {
    server_.serve("/a", "first");
    auto stalled = loader_->LoadHandle(server_.url("/stall"));
    auto quick = loader_->LoadHandle(server_.url("/a"));
    auto latest = loader_->requestCache;
    EXPECT_EQ(latest->url(), server_.url("/a"));
    EXPECT_EQ(run(std::move(quick)).value, std::optional<std::string>("first"));
    EXPECT_FALSE(loader_->isProgressing)
        << "the older request still runs, but the fields describe the latest";
    EXPECT_FALSE(run(std::move(stalled)).value.has_value());
    EXPECT_EQ(loader_->requestCache, nullptr);
}

} // namespace
