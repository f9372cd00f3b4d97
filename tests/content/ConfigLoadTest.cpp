/*
 * Exercises the ways a configuration text reaches its owner: from the server, from a cache file in
 * the data directory, or from the copy packaged with the resources. A load runs as a routine on
 * the owner and hands the text to the owner's parse function, whose return value says whether it
 * was taken. The variants differ in what they try after a failure and in when they write the
 * cache. Tests start a routine, run frames until the owner has parsed something, then compare the
 * texts taken and the file left behind.
 */
#include "ContentFixtures.h"

#include "content/ConfigLoad.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Resources.h"
#include "platform/net/BodyExcerpt.h"

#include <nlohmann/json.hpp>

using namespace engine;
using namespace contenttest;

namespace {

// An owner whose parse takes any JSON object and remembers what it took.
class FakeOwner : public Component {
public:
    // The returned function captures this owner, so the owner must outlive the routine using it.
    // Parsing runs with exceptions off: broken text gives a discarded value, which is not an
    // object and is refused like an array would be.
    ConfigLoad::Parse parse() {
        return [this](const std::string& text) {
            ++attempts;
            auto document = nlohmann::json::parse(text, nullptr, false);
            if (!document.is_object()) return false;
            parsed.push_back(text);
            return true;
        };
    }
    std::vector<std::string> parsed;
    // Counts refused texts too, whereas parsed holds only those taken.
    int attempts = 0;
};

const std::string kRemote = R"({"from":"remote"})";
const std::string kPackagedPath = "Config/OnLineConfig";

class ConfigLoadTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        owner_ = Node::create("owner")->addComponent<FakeOwner>();
        server_.serve("/resource/file/nookfind/fake.json", kRemote);
        // The expected fallback text is read from the real resource, so the tests do not depend on
        // what it contains.
        packaged_ = *Resources::loadText(kPackagedPath);
    }
    // An empty cacheFile stands for a source that keeps no copy on disk.
    ConfigLoad::Source source(const std::string& url, const std::string& cacheFile = {}) {
        ConfigLoad::Source s;
        s.url = url;
        s.packagedPath = kPackagedPath;
        s.cacheFile = cacheFile;
        s.fallbackLog = "fake == null , load local";
        return s;
    }
    std::string cache(const std::string& name) { return readFile(dataDir_ / name); }

    FakeOwner* owner_ = nullptr;
    std::string packaged_;
};

TEST_F(ConfigLoadTest, ResourceUrlIsUnderTheNookfindFolderOfTheResourceServer) {
    EXPECT_EQ(ConfigLoad::resourceUrl("seekrow_abtest_config.json"),
              server_.base() + "/resource/file/nookfind/seekrow_abtest_config.json");
}

TEST_F(ConfigLoadTest, RemoteWithFallbackTakesTheRemoteTextOrElseThePackagedCopy) {
    RefusingPort refusing;
    // 1024 bytes leaves room for the small replies, while the oversized body, over 2048 bytes,
    // goes past it.
    HttpClient::instance().setMaxBodyBytes(1024);
    // The explicit length is needed because the text begins with a zero byte, at which a plain
    // literal would end.
    server_.serve("/garbage", std::string("\x00\xff{\"broken\": [1,", 14));
    server_.serve("/errorpage", "<html>maintenance</html>");
    server_.serve("/oversized", "{\"a\":\"" + std::string(2048, 'x') + "\"}");
    struct Case {
        std::string name, url;
        bool remote;
    } cases[] = {
        {"success", ConfigLoad::resourceUrl("fake.json"), true},
        {"connection refused", refusing.base() + "/fake.json", false},
        {"404", server_.url("/status/404"), false},
        {"500", server_.url("/status/500"), false},
        {"stall beyond the time-out", server_.url("/stall"), false},
        {"truncated body", server_.url("/truncated"), false},
        {"garbage where JSON belongs", server_.url("/garbage"), false},
        {"error page answered with success", server_.url("/errorpage"), false},
        {"oversized body", server_.url("/oversized"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wait below looks for a non-empty list, so texts of the previous case have to go
        // first.
        owner_->parsed.clear();
        owner_->startRoutine(ConfigLoad::remoteWithFallback(source(c.url), owner_->parse()));
        ASSERT_TRUE(framesUntil([&] { return !owner_->parsed.empty(); }));
        // Exactly one text is expected: a reply that failed to parse is not recorded, and the
        // packaged copy is not parsed in addition to a good reply.
        EXPECT_EQ(owner_->parsed, std::vector<std::string>{c.remote ? kRemote : packaged_});
    }
    EXPECT_TRUE(logged("fake == null , load local"));
    EXPECT_TRUE(logged("came back but did not parse; using the packaged copy"));
}

// The steps depend on their order, since each finds the cache file the one before left. The file
// is written only once an answer has parsed, so the error page in the last step falls back to the
// kept text and cannot overwrite it.
TEST_F(ConfigLoadTest, RemoteWithFallbackKeepsTheLastGoodTextBeforeThePackagedCopy) {
    RefusingPort refusing;
    server_.serve("/errorpage", "<html>maintenance</html>");
    const fs::path cache = dataDir_ / "Last.db";
    struct Step {
        std::string name, url, parsed;
    } steps[] = {
        {"nothing kept yet, no answer", refusing.base() + "/fake.json", packaged_},
        {"an answer that parses is kept", ConfigLoad::resourceUrl("fake.json"), kRemote},
        {"no answer: the kept text", refusing.base() + "/fake.json", kRemote},
        {"an error page neither parses nor replaces it", server_.url("/errorpage"), kRemote},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        owner_->parsed.clear();
        owner_->startRoutine(ConfigLoad::remoteWithFallback(source(step.url, "Last.db"), owner_->parse()));
        ASSERT_TRUE(framesUntil([&] { return !owner_->parsed.empty(); }));
        EXPECT_EQ(owner_->parsed.back(), step.parsed);
    }
    EXPECT_EQ(contenttest::readFile(cache), kRemote);
}

// A limit of ten frames separates a refusal that is noticed at once from one found by waiting for
// the time-out.
TEST_F(ConfigLoadTest, RefusedConnectionFallsBackAtOnce) {
    RefusingPort refusing;
    owner_->startRoutine(
        ConfigLoad::remoteWithFallback(source(refusing.base() + "/x.json"), owner_->parse()));
    EXPECT_TRUE(framesUntil([&] { return !owner_->parsed.empty(); }, 10)) << "no time-out is waited for";
}

TEST_F(ConfigLoadTest, ABodyIsLoggedAsItsStartAndSizeNeverWhole) {
    // A catalogue of a few megabytes, which the loads and the fetch's completion handlers each logged.
    const std::string big = R"({"levels": ")" + std::string(3 << 20, 'x') + R"("})";
    server_.serve("/resource/file/nookfind/big.json", big);
    auto s = source(ConfigLoad::resourceUrl("big.json"), "Big.db");
    s.loadedLabel = "big load finished:   ";
    const size_t before = loggedBytes();
    owner_->startRoutine(ConfigLoad::remoteWithFallback(s, owner_->parse()));
    owner_->startRoutine(ConfigLoad::remoteIntoCache(s, owner_->parse()));
    // Both variants run side by side on the same source, and each contributes one parsed text.
    ASSERT_TRUE(framesUntil([&] { return owner_->parsed.size() == 2; }));
    EXPECT_LT(loggedBytes() - before, 4096u) << "the log grew by the body";
    EXPECT_TRUE(logged("big load finished:   " + BodyExcerpt::of(big)));
    EXPECT_TRUE(logged("jsoncontent: " + BodyExcerpt::of(big)));
    // The load lines; the shared fetch's handler adds one per load when an earlier one subscribed it.
    EXPECT_GE(loggedCount("(" + std::to_string(big.size()) + " bytes)"), 2);
    EXPECT_EQ(ResourceLoadCompletedEventArgs{big}.loggable(), BodyExcerpt::of(big))
        << "what the handlers log";
}

TEST_F(ConfigLoadTest, RemoteOnlyParsesWhatCameBackOrCallsOnNothing) {
    int nothing = 0;
    auto onNothing = [&] { ++nothing; };
    owner_->startRoutine(
        ConfigLoad::remoteOnly(source(ConfigLoad::resourceUrl("fake.json")), owner_->parse(), onNothing));
    owner_->startRoutine(
        ConfigLoad::remoteOnly(source(server_.url("/status/404")), owner_->parse(), onNothing));
    // Waits for both routines, one ending in a parse and the other in the callback, as they may
    // finish in either order.
    ASSERT_TRUE(framesUntil([&] { return nothing == 1 && owner_->parsed.size() == 1; }));
    EXPECT_EQ(owner_->parsed, std::vector<std::string>{kRemote}) << "no packaged copy in this variant";
}

// The text is not parsed from the reply but read back from the file after the delay. The old
// content must be replaced before that read, which is why only the remote text shows up in parsed.
TEST_F(ConfigLoadTest, RemoteIntoCacheReplacesTheFileAndReadsItHalfASecondLater) {
    writeFile(dataDir_ / "Fake.db", R"({"from":"old cache"})");
    owner_->startRoutine(ConfigLoad::remoteIntoCache(source(ConfigLoad::resourceUrl("fake.json"), "Fake.db"),
                                                     owner_->parse()));
    ASSERT_TRUE(framesUntil([&] { return cache("Fake.db") == kRemote; }));
    // The clock is read in the frame where the new content is first seen. The small tolerance in
    // the check absorbs rounding in the summed frame times.
    const double written = engine().time();
    ASSERT_TRUE(framesUntil([&] { return owner_->attempts > 0; }));
    EXPECT_GE(engine().time() - written, ConfigLoad::kCacheReadDelaySeconds - 1e-6);
    EXPECT_EQ(owner_->parsed, std::vector<std::string>{kRemote});
    EXPECT_TRUE(logged("jsoncontent: " + kRemote));
}

// An error status, a body cut short and a time-out all leave the file as it was, and its text is
// then what the owner gets.
TEST_F(ConfigLoadTest, FailedDownloadNeverEmptiesTheCacheFile) {
    const std::string previous = R"({"from":"previous download"})";
    writeFile(dataDir_ / "Fake.db", previous);
    for (const std::string& url :
         {server_.url("/status/500"), server_.url("/truncated"), server_.url("/stall")}) {
        SCOPED_TRACE(url);
        owner_->parsed.clear();
        owner_->startRoutine(ConfigLoad::remoteIntoCache(source(url, "Fake.db"), owner_->parse()));
        ASSERT_TRUE(framesUntil([&] { return !owner_->parsed.empty(); }));
        EXPECT_EQ(owner_->parsed, std::vector<std::string>{previous});
        EXPECT_EQ(cache("Fake.db"), previous);
    }
}

TEST_F(ConfigLoadTest, ARemoteTextTheOwnerWouldNotTakeNeverReplacesTheCacheFile) {
    const std::string lastGood = R"({"from":"last good download"})";
    // An error page, an empty body and a valid JSON array: the last shows that being JSON is not
    // enough when the owner wants an object.
    for (const std::string& body :
         {std::string("<html><body>502 Bad Gateway</body></html>"), std::string(), std::string("[1, 2]")}) {
        SCOPED_TRACE(body);
        // Written anew each round, so every body is tried against the same good file.
        writeFile(dataDir_ / "Fake.db", lastGood);
        server_.serve("/resource/file/nookfind/hostile.json", body);
        owner_->parsed.clear();
        auto s = source(ConfigLoad::resourceUrl("hostile.json"), "Fake.db");
        // Applies the same rule as the owner's parse. It is needed separately because this variant
        // parses only after the file has been written, too late to keep a bad text out.
        s.accepts = [](const std::string& text) {
            return nlohmann::json::parse(text, nullptr, false).is_object();
        };
        owner_->startRoutine(ConfigLoad::remoteIntoCache(s, owner_->parse()));
        ASSERT_TRUE(framesUntil([&] { return !owner_->parsed.empty(); }));
        EXPECT_EQ(owner_->parsed, std::vector<std::string>{lastGood});
        EXPECT_EQ(cache("Fake.db"), lastGood);
        EXPECT_TRUE(logged("Fake.db keeps the last good one"));
    }
}

TEST_F(ConfigLoadTest, RemoteIntoCacheWithoutACacheUsesThePackagedCopyOrNothing) {
    owner_->startRoutine(
        ConfigLoad::remoteIntoCache(source(server_.url("/status/404"), "Fake.db"), owner_->parse()));
    ASSERT_TRUE(framesUntil([&] { return owner_->attempts > 0; }));
    EXPECT_EQ(owner_->parsed, std::vector<std::string>{packaged_});

    // With neither a cache file nor a packaged path there is nothing left to hand over, and the
    // owner must not be called with an empty text.
    auto bare = source(server_.url("/status/404"), "Other.db");
    bare.packagedPath.clear();
    owner_->startRoutine(ConfigLoad::remoteIntoCache(bare, owner_->parse()));
    // No event marks the end of this load, so a fixed second is run, which covers the delay before
    // the cache is read.
    runFor(1.0);
    EXPECT_EQ(owner_->attempts, 1) << "an empty text is not parsed";
    EXPECT_TRUE(logged("jsoncontent: "));
}

// The three loads run one after another because the second relies on the file the first one wrote.
// None.db does not exist, so the third falls through to the packaged copy.
TEST_F(ConfigLoadTest, StepwiseIntoCacheWritesOnSuccessAndReadsTheCacheOrPackagedCopyOnFailure) {
    owner_->startRoutine(ConfigLoad::stepwiseIntoCache(
        source(ConfigLoad::resourceUrl("fake.json"), "Fake.db"), owner_->parse()));
    ASSERT_TRUE(framesUntil([&] { return owner_->attempts == 1; }));
    EXPECT_EQ(owner_->parsed, std::vector<std::string>{kRemote});
    EXPECT_EQ(cache("Fake.db"), kRemote);

    // An empty address always fails: the stored copy, then (without one) the packaged copy.
    owner_->startRoutine(ConfigLoad::stepwiseIntoCache(source("", "Fake.db"), owner_->parse()));
    ASSERT_TRUE(framesUntil([&] { return owner_->attempts == 2; }));
    owner_->startRoutine(ConfigLoad::stepwiseIntoCache(source("", "None.db"), owner_->parse()));
    ASSERT_TRUE(framesUntil([&] { return owner_->attempts == 3; }));
    EXPECT_EQ(owner_->parsed, (std::vector<std::string>{kRemote, kRemote, packaged_}));
    EXPECT_EQ(cache("Fake.db"), kRemote);
}

// restart keeps the id of the current routine in running, stops the one recorded there and stores
// the new id. Both requests target Fake.db, so without the stop an older load could still report
// or write after the newer one.
TEST_F(ConfigLoadTest, ANewStepwiseRequestStopsTheRunningOne) {
    std::uint64_t running = 0;
    ConfigLoad::restart(
        *owner_, running,
        ConfigLoad::stepwiseIntoCache(source(server_.url("/stall"), "Fake.db"), owner_->parse()));
    const auto first = running;
    ConfigLoad::restart(*owner_, running,
                        ConfigLoad::stepwiseIntoCache(source(ConfigLoad::resourceUrl("fake.json"), "Fake.db"),
                                                      owner_->parse()));
    EXPECT_NE(running, first);
    // The stalled load must stay silent, which cannot be waited for, so a fixed time is run
    // instead.
    runFor(1.0);
    EXPECT_EQ(owner_->parsed, std::vector<std::string>{kRemote}) << "the stalled one never reports";
}

TEST_F(ConfigLoadTest, PackagedOnlyParsesAtOnceAndMayLogTheLocalTestState) {
    // No frames are run: the text is parsed inside the call, and the result tells whether it was
    // taken.
    EXPECT_TRUE(ConfigLoad::packagedOnly(source(""), owner_->parse(), true));
    EXPECT_EQ(owner_->parsed, std::vector<std::string>{packaged_});
    EXPECT_TRUE(logged("-------------------当前为本地测试状态-------------------"));
    // A path with no resource behind it gives false, so a caller can tell that its owner was left
    // unfilled.
    auto missing = source("");
    missing.packagedPath = "Config/noSuchFile";
    EXPECT_FALSE(ConfigLoad::packagedOnly(missing, owner_->parse(), false));
}

} // namespace
