/*
 * Tests the HTTP client against a real server on the loopback address, so that time-outs, broken
 * transfers and refused connections take place on actual sockets. The fixture runs the server on
 * its own thread, while the test thread drives the client by polling; completions are delivered
 * only from a poll. Routes that must stall wait on a gate shared by the two threads, guarded by
 * the same mutex as the values recorded from a POST. Teardown opens that gate before it stops the
 * server.
 */
#include "platform/net/HttpClient.h"

#include "support/RefusingPort.h"
#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using engine::HttpClient;
using engine::HttpRequest;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Polls with a short wait until the request ends; false when it never did within the bound.
bool pollUntilDone(HttpClient& client, const HttpRequest& request, int maxPolls = 600) {
    // The bound is a number of polls, not a clock: polls that return early use it up sooner.
    for (int i = 0; i < maxPolls && !request.isDone(); ++i)
        client.poll(10);
    return request.isDone();
}

// A loopback port with nothing listening, and a URL on it.
struct RefusingPort {
    mira::test::RefusingPort port;
    std::string url() const { return port.base() + "/text"; }
};

// A loopback server on its own thread. Stalling routes wait on a gate that the test (or teardown) opens.
class HttpClientTest : public testing::Test {
protected:
    // Size of each of the two pieces served by /halves. The progress test relies on the server
    // pausing at exactly this offset.
    static constexpr std::size_t kHalf = 1000;

    // Registers the routes, binds, and only then starts the thread, so the server never runs with
    // part of its routes. The port is known as soon as binding returns.
    void SetUp() override {
        // One request per connection, so stopping never waits for an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello mira", "text/plain");
        });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("no such thing", "text/plain");
        });
        // Blocks inside the handler, so the client does not even get a status line until the gate
        // opens.
        server_.Get("/stall-head", [this](const httplib::Request&, httplib::Response& res) {
            waitForGate();
            res.set_content("late", "text/plain");
        });
        server_.Get("/stall-body", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain",
                                             [this](std::size_t offset, httplib::DataSink& sink) {
                                                 // The offset counts the bytes sent so far: the first
                                                 // call sends four, and the next one, at offset 4,
                                                 // waits on the gate.
                                                 if (offset == 0) return sink.write("part", 4);
                                                 waitForGate();
                                                 sink.done();
                                                 return true;
                                             });
        });
        server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            // Announces 100 bytes, sends 13, then drops the connection.
            res.set_content_provider(100, "text/plain",
                                     [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         sink.write("only a little", 13);
                                         return false;
                                     });
        });
        server_.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(garbage(), "application/json");
        });
        // The body is set as a whole, so its length is announced in the header; /chunked sends the
        // same amounts without announcing one.
        server_.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t total = std::stoul(req.matches[1]);
            // The provider runs after this handler has returned, which is why total is captured by
            // value.
            res.set_chunked_content_provider(
                "application/octet-stream", [total](std::size_t offset, httplib::DataSink& sink) {
                    // Called until the offset reaches the total. For 5000 bytes the pieces would
                    // be 4096 and 904.
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    const std::string chunk(std::min<std::size_t>(4096, total - offset), 'y');
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        server_.Get("/halves", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(2 * kHalf, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The first half goes out at once; the call at offset
                                         // 1000 waits for the gate.
                                         if (offset > 0) waitForGate();
                                         const std::string half(kHalf, 'h');
                                         return sink.write(half.data(), half.size());
                                     });
        });
        server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test reads these fields from its own,
            // so both take the lock.
            std::lock_guard lock(mutex_);
            postedBody_ = req.body;
            postedType_ = req.get_header_value("Content-Type");
            postedSign_ = req.get_header_value("X-Mira-Sign");
            res.set_content("ok", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is a no-op until the accept loop runs, so a quick test would otherwise hang its teardown.
        const auto start = Clock::now();
        while (!server_.is_running() && secondsSince(start) < 5.0)
            std::this_thread::yield();
        ASSERT_TRUE(server_.is_running());
        // Keeps failing requests short. Tests that need another time-out set it themselves.
        client_.setTimeoutSeconds(0.5);
    }

    // The gate opens first because a handler still waiting on it would hold up the stop and the
    // join, for as long as ten seconds.
    void TearDown() override {
        openGate();
        server_.stop();
        // SetUp can fail before it starts the thread, and joining a thread that never started
        // throws.
        if (thread_.joinable()) thread_.join();
    }

    // Bytes that are neither text nor valid JSON. The length of 26 is needed because the first
    // byte is zero: without it the string would come out empty.
    static std::string garbage() { return std::string("\x00\xff\xfe{\"broken\": [1, 2,\x00 tail", 26); }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Returns when the gate opens, or after ten seconds so that no handler waits for good. The
    // predicate covers a gate opened before the wait began, and spurious wake-ups.
    void waitForGate() {
        std::unique_lock lock(mutex_);
        gate_.wait_for(lock, std::chrono::seconds(10), [this] { return gateOpen_; });
    }
    void openGate() {
        {
            // The lock is released before notifying, so that woken handlers can take it at once.
            std::lock_guard lock(mutex_);
            gateOpen_ = true;
        }
        gate_.notify_all();
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    HttpClient client_;
    std::mutex mutex_;
    std::condition_variable gate_;
    // Goes from false to true once; each test gets a new fixture and with it a closed gate.
    bool gateOpen_ = false;
    std::string postedBody_, postedType_, postedSign_;
};

TEST_F(HttpClientTest, GetDeliversTextBodyAndCompletionOnce) {
    int completions = 0;
    auto request = client_.get(url("/text"), [&](const HttpRequest& done) {
        ++completions;
        EXPECT_TRUE(done.succeeded());
    });
    // The request counts as running as soon as get returns, before any poll.
    EXPECT_EQ(request->state(), HttpRequest::State::Running);
    EXPECT_EQ(client_.runningCount(), 1u);
    ASSERT_TRUE(pollUntilDone(client_, *request));
    EXPECT_TRUE(request->succeeded());
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->body(), "hello mira");
    EXPECT_EQ(request->error(), "");
    EXPECT_FLOAT_EQ(request->progress(), 1.0f);
    EXPECT_EQ(client_.runningCount(), 0u);
    // One more poll after the end, to show that the completion is not delivered again.
    client_.poll(10);
    EXPECT_EQ(completions, 1);
}

// An error status counts as a failure even though the transfer itself went through, and the status
// stays readable beside the error text.
TEST_F(HttpClientTest, ErrorStatusFailsAndKeepsStatus) {
    for (long status : {404L, 500L}) {
        SCOPED_TRACE(status);
        auto request = client_.get(url("/status/" + std::to_string(status)));
        ASSERT_TRUE(pollUntilDone(client_, *request));
        EXPECT_EQ(request->state(), HttpRequest::State::Failed);
        EXPECT_EQ(request->status(), status);
        EXPECT_EQ(request->error(), "HTTP " + std::to_string(status));
    }
}

TEST_F(HttpClientTest, ConnectionRefusedFailsAtOnce) {
    RefusingPort refusing;
    // Far above the one second allowed below, so a quick end can come only from the refusal and
    // not from the time-out.
    client_.setTimeoutSeconds(4.0);
    const auto start = Clock::now();
    auto request = client_.get(refusing.url());
    ASSERT_TRUE(pollUntilDone(client_, *request));
    EXPECT_LT(secondsSince(start), 1.0);
    EXPECT_FALSE(request->succeeded());
    // Zero stands for no response at all.
    EXPECT_EQ(request->status(), 0);
    EXPECT_FALSE(request->error().empty());
}

TEST_F(HttpClientTest, StallBeyondTimeOutFails) {
    // Before any header, and in the middle of a body: the time-out covers the whole transfer.
    for (const char* path : {"/stall-head", "/stall-body"}) {
        SCOPED_TRACE(path);
        client_.setTimeoutSeconds(0.3);
        const auto start = Clock::now();
        auto request = client_.get(url(path));
        ASSERT_TRUE(pollUntilDone(client_, *request));
        // Slightly under the 0.3 s set above, to leave room for timer rounding.
        EXPECT_GE(secondsSince(start), 0.25);
        EXPECT_FALSE(request->succeeded());
        // Leaving out the first letter accepts both "Timed out" and "timed out".
        EXPECT_NE(request->error().find("imed out"), std::string::npos) << request->error();
    }
}

TEST_F(HttpClientTest, ATransferGoesOnWhileAFrameStallsAndCompletesAtTheNextPoll) {
    // A frame that stalls past the time-out must not cost a transfer the server has answered.
    client_.setTimeoutSeconds(0.3);
    int completions = 0;
    auto request = client_.get(url("/text"), [&](const HttpRequest&) { ++completions; });
    client_.poll();
    // Sleeps 0.8 s against a time-out of 0.3 s without polling, so the transfer has to finish in
    // the background.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // State changes reach the caller only through poll, so the request still reads as running
    // although its data may already be in.
    EXPECT_EQ(request->state(), HttpRequest::State::Running) << "completed only between frames";
    EXPECT_EQ(completions, 0);
    client_.poll();
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->body(), "hello mira");
    EXPECT_EQ(completions, 1);
}

TEST_F(HttpClientTest, DefaultTimeOutIsFourSeconds) {
    // The fixture's client has a shortened time-out, so the default needs an untouched one.
    HttpClient fresh;
    const auto start = Clock::now();
    auto request = fresh.get(url("/stall-head"));
    // Allows more polls than usual, as the wait should last about four seconds.
    ASSERT_TRUE(pollUntilDone(fresh, *request, 1000));
    const double elapsed = secondsSince(start);
    EXPECT_GE(elapsed, 3.5);
    EXPECT_LT(elapsed, 6.0);
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->status(), 0);
}

TEST_F(HttpClientTest, TruncatedBodyFails) {
    auto request = client_.get(url("/truncated"));
    ASSERT_TRUE(pollUntilDone(client_, *request));
    EXPECT_FALSE(request->succeeded());
    // The status came with the headers, before the connection dropped, so a status of 200 alone
    // does not prove success.
    EXPECT_EQ(request->status(), 200);
    EXPECT_FALSE(request->error().empty());
}

TEST_F(HttpClientTest, BytesArriveIntactWhateverTheyAre) {
    auto request = client_.get(url("/garbage"));
    ASSERT_TRUE(pollUntilDone(client_, *request));
    EXPECT_TRUE(request->succeeded());
    EXPECT_EQ(request->body(), garbage());
    EXPECT_EQ(request->bytesReceived(), garbage().size());
    // takeBody hands the bytes over and leaves the request's own body empty.
    EXPECT_EQ(request->takeBody(), garbage());
    EXPECT_EQ(request->body(), "");
}

// The bound is inclusive: 65536 bytes pass and 65537 do not. With an announced length the refusal
// comes before anything is kept; a chunked body may fill up to the bound but never beyond it.
TEST_F(HttpClientTest, BodyBound) {
    constexpr std::size_t bound = std::size_t{64} * 1024;
    struct Case {
        std::string path;
        bool succeeds;
        std::size_t maxBytesReceived;
    };
    const Case cases[] = {
        {"/sized/" + std::to_string(bound), true, bound},
        // Refused on the announced length, before any of the body is kept.
        {"/sized/" + std::to_string(bound + 1), false, 0},
        {"/sized/" + std::to_string(16 * bound), false, 0},
        // No length announced: refused once the bound is passed.
        {"/chunked/" + std::to_string(bound), true, bound},
        {"/chunked/" + std::to_string(16 * bound), false, bound},
    };
    client_.setMaxBodyBytes(bound);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = client_.get(url(c.path));
        ASSERT_TRUE(pollUntilDone(client_, *request));
        EXPECT_EQ(request->succeeded(), c.succeeds) << request->error();
        // Holds for failed requests too, which shows that no more than the permitted amount was
        // stored.
        EXPECT_LE(request->bytesReceived(), c.maxBytesReceived);
        if (c.succeeds) {
            EXPECT_EQ(request->bytesReceived(), bound);
        } else {
            EXPECT_EQ(request->error(), "body too large");
        }
    }
}

TEST_F(HttpClientTest, PostSendsBodyAndHeaders) {
    const std::string body = R"({"ai":"100000000000000001","name":"x"})";
    auto request = client_.post(url("/echo"), body, {"X-Mira-Sign: 0af3"});
    ASSERT_TRUE(pollUntilDone(client_, *request));
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->body(), "ok");
    // The answer may arrive while the handler still holds the lock; taking it here waits for the
    // handler to finish writing.
    std::lock_guard lock(mutex_);
    EXPECT_EQ(postedBody_, body);
    // No type was passed, so this is the default for a POST.
    EXPECT_EQ(postedType_, "application/json");
    EXPECT_EQ(postedSign_, "0af3");
}

// A type given by the caller replaces the default.
TEST_F(HttpClientTest, PostKeepsCallersContentType) {
    auto request = client_.post(url("/echo"), "a=1", {"Content-Type: text/plain"});
    ASSERT_TRUE(pollUntilDone(client_, *request));
    std::lock_guard lock(mutex_);
    EXPECT_EQ(postedType_, "text/plain");
}

TEST_F(HttpClientTest, ProgressMovesWithTheBody) {
    auto request = client_.get(url("/halves"));
    // Progress is -1 as long as no total is known.
    EXPECT_FLOAT_EQ(request->progress(), -1.0f);
    // Polls until the first half is in, and also stops if the request ends early, so a failure
    // shows up in the assertion and not as a long wait.
    for (int i = 0; i < 300 && request->bytesReceived() < kHalf && !request->isDone(); ++i)
        client_.poll(10);
    ASSERT_EQ(request->bytesReceived(), kHalf);
    // 1000 of the announced 2000 bytes.
    EXPECT_FLOAT_EQ(request->progress(), 0.5f);
    EXPECT_EQ(request->state(), HttpRequest::State::Running);
    // Releases the second half, which has to arrive within the client's 0.5 s time-out.
    openGate();
    ASSERT_TRUE(pollUntilDone(client_, *request));
    EXPECT_TRUE(request->succeeded());
    EXPECT_EQ(request->bytesReceived(), 2 * kHalf);
    EXPECT_FLOAT_EQ(request->progress(), 1.0f);
}

TEST_F(HttpClientTest, AbortAndCancelEndRequestsWithoutCompletion) {
    int completions = 0;
    auto count = [&](const HttpRequest&) { ++completions; };
    auto aborted = client_.get(url("/stall-head"), count);
    auto cancelledA = client_.get(url("/stall-body"), count);
    auto cancelledB = client_.get(url("/stall-head"), count);
    // Gets all three transfers under way, so that they are ended in mid-flight.
    client_.poll(10);
    aborted->abort();
    // An abort takes effect at once, without waiting for a poll, and leaves two of the three
    // running.
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->error(), "aborted");
    EXPECT_EQ(client_.runningCount(), 2u);
    client_.cancelAll();
    EXPECT_EQ(client_.runningCount(), 0u);
    EXPECT_EQ(cancelledA->state(), HttpRequest::State::Failed);
    EXPECT_EQ(cancelledB->state(), HttpRequest::State::Failed);
    // Further polls would deliver a completion that was still queued.
    for (int i = 0; i < 10; ++i)
        client_.poll(10);
    EXPECT_EQ(completions, 0);
}

// The returned handle is discarded, so the client itself has to keep the request alive until its
// completion has run.
TEST_F(HttpClientTest, DroppedRequestStillCompletes) {
    std::string seen;
    client_.get(url("/text"), [&](const HttpRequest& done) { seen = done.body(); });
    for (int i = 0; i < 300 && seen.empty(); ++i)
        client_.poll(10);
    EXPECT_EQ(seen, "hello mira");
    EXPECT_EQ(client_.runningCount(), 0u);
}

// The callback starts a request on the client that is in the middle of polling, so the client must
// cope with its list of requests growing during that call.
TEST_F(HttpClientTest, CompletionMayStartTheNextRequest) {
    std::shared_ptr<HttpRequest> second;
    auto first =
        client_.get(url("/text"), [&](const HttpRequest&) { second = client_.get(url("/garbage")); });
    ASSERT_TRUE(pollUntilDone(client_, *first));
    // The first request reads as done only once its completion has run, so second is set by now.
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(pollUntilDone(client_, *second));
    EXPECT_EQ(second->body(), garbage());
}

// A probe asks whether anything answers, not whether the answer is good, so a 404 counts as
// reached. It needs no client object and returns its result directly, without polls.
TEST_F(HttpClientTest, ProbeTellsAnyResponseFromNone) {
    RefusingPort refusing;
    EXPECT_TRUE(HttpClient::probe(url("/text"), 1.0));
    EXPECT_TRUE(HttpClient::probe(url("/status/404"), 1.0));
    // Headers are enough; a body that never comes does not matter.
    EXPECT_TRUE(HttpClient::probe(url("/stall-body"), 1.0));
    EXPECT_FALSE(HttpClient::probe(refusing.url(), 1.0));
    // The server accepts the connection but sends no header within 0.2 s, which counts as no
    // answer.
    EXPECT_FALSE(HttpClient::probe(url("/stall-head"), 0.2));
}

// The value follows the latest request that ended by itself: Unknown at first, then Unreachable,
// Answered and Unreachable again. An aborted request leaves it as it was.
TEST_F(HttpClientTest, LastReachTellsAnAnswerFromNoAnswer) {
    EXPECT_EQ(client_.lastReach(), HttpClient::Reach::Unknown);
    RefusingPort refusing;
    auto refused = client_.get(refusing.url());
    ASSERT_TRUE(pollUntilDone(client_, *refused));
    EXPECT_EQ(client_.lastReach(), HttpClient::Reach::Unreachable);
    // An error status is an answer: the server is there.
    auto missing = client_.get(url("/status/404"));
    ASSERT_TRUE(pollUntilDone(client_, *missing));
    EXPECT_EQ(client_.lastReach(), HttpClient::Reach::Answered);
    refused = client_.get(refusing.url());
    ASSERT_TRUE(pollUntilDone(client_, *refused));
    EXPECT_EQ(client_.lastReach(), HttpClient::Reach::Unreachable);
    // One the caller gave up on says nothing about the network.
    auto stalled = client_.get(url("/stall-head"));
    client_.poll(10);
    stalled->abort();
    client_.poll(10);
    EXPECT_EQ(client_.lastReach(), HttpClient::Reach::Unreachable);
    auto answered = client_.get(url("/text"));
    ASSERT_TRUE(pollUntilDone(client_, *answered));
    EXPECT_EQ(client_.lastReach(), HttpClient::Reach::Answered);
}

} // namespace
