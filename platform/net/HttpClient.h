#pragma once
#include "platform/net/HttpRequest.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// HTTP over libcurl's multi interface. The transfers run on a network thread of the client's own (started
// with the first transfer, ended when none is left), so they go on while a frame stalls; poll() on the
// main thread hands over the finished ones and calls their completions. Every request has a time-out
// covering the whole transfer and a bound on its body.
class HttpClient {
public:
    static constexpr double kDefaultTimeoutSeconds = 4.0;
    static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{64} << 20;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The engine's client (held by the current Services), polled by the frame loop.
    static HttpClient& instance();

    std::shared_ptr<HttpRequest> get(const std::string& url, HttpRequest::Completion onDone = {});
    // Headers are "Name: value" lines; Content-Type defaults to application/json.
    std::shared_ptr<HttpRequest> post(const std::string& url, std::string body,
                                      std::vector<std::string> headers, HttpRequest::Completion onDone = {});

    // Call once per frame: completes the transfers that have finished, calling their completions.
    // waitMilliseconds > 0 first waits up to that long for one to finish (for loops outside the frame).
    void poll(int waitMilliseconds = 0);

    // Apply to requests started afterwards.
    void setTimeoutSeconds(double seconds);
    void setMaxBodyBytes(std::size_t bytes);
    double timeoutSeconds() const { return timeoutSeconds_; }
    std::size_t maxBodyBytes() const { return maxBodyBytes_; }

    std::size_t runningCount() const;
    // Whether the request that ended last got an answer from a server (of any status), or none at all
    // (refused, timed out, no such host). Requests aborted by their caller do not count; the blocking
    // probes count for the engine's client.
    enum class Reach { Unknown, Answered, Unreachable };
    Reach lastReach() const { return lastReach_; }
    // Aborts every running request; no completion is called.
    void cancelAll();

    // Blocking: true when any HTTP response arrives from url within the time-out, false on a transport error.
    static bool probe(const std::string& url, double timeoutSeconds = kDefaultTimeoutSeconds);
    // Blocking: the HTTP status of the answer, 0 on a transport error.
    static long probeStatus(const std::string& url, double timeoutSeconds = kDefaultTimeoutSeconds);

private:
    // A transfer the network thread has finished, waiting for the main thread.
    struct Finished {
        std::shared_ptr<HttpRequest> request;
        int result; // the transfer's CURLcode
        long status;
    };

    std::shared_ptr<HttpRequest> start(std::shared_ptr<HttpRequest> request,
                                       const std::vector<std::string>& headers);
    void completeTransfers(std::vector<Finished> finished);
    void detachAborted();
    // Hands a change to the network thread, starting it when it is not running.
    void wakeNetwork();
    void runNetwork();
    static void freeTransfer(HttpRequest& request);
    // In a forked child (the fork holds mutex_): no thread, no transfers, a new transfer set.
    void startAfreshAfterFork();
    // libcurl callbacks, on the network thread; user is the HttpRequest.
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user);

    void* multi_ = nullptr;
    void noteReach(const HttpRequest& request);

    Reach lastReach_ = Reach::Unknown;
    double timeoutSeconds_ = kDefaultTimeoutSeconds;
    std::size_t maxBodyBytes_ = kDefaultMaxBodyBytes;

    // Main thread: requests started and not yet completed or aborted.
    std::vector<std::shared_ptr<HttpRequest>> active_;
    // Requests that failed before reaching the network; announced by the next poll().
    std::vector<std::shared_ptr<HttpRequest>> failedAtStart_;

    // Between the threads, under mutex_.
    std::mutex mutex_;
    std::condition_variable finishedSignal_;
    std::vector<std::shared_ptr<HttpRequest>> toAttach_;
    std::vector<std::shared_ptr<HttpRequest>> toDetach_;
    std::vector<Finished> finished_;
    bool networkRunning_ = false;
    bool stopping_ = false;
    std::unique_ptr<std::thread> network_;

    // Network thread: transfers attached to the multi handle.
    std::vector<std::shared_ptr<HttpRequest>> attached_;
};

} // namespace engine
