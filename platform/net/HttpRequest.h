#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class HttpClient;

// One transfer started by HttpClient, shared between the client and the caller, used from the main
// thread (the client's network thread fills its body while it runs). The client keeps it alive until it
// ends, so a caller may drop its pointer at any time.
class HttpRequest {
public:
    enum class State { Running, Succeeded, Failed };
    // Called once from HttpClient::poll() when the request ends, not when the caller aborts it.
    using Completion = std::function<void(const HttpRequest&)>;

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest() = default;

    State state() const { return state_; }
    bool isDone() const { return state_ != State::Running; }
    bool succeeded() const { return state_ == State::Succeeded; }
    // HTTP status of the final response, 0 when none arrived.
    long status() const { return status_; }
    // Why it failed: the transport's text, "HTTP 404", "body too large", "aborted"; empty on success.
    const std::string& error() const { return error_; }
    // Body bytes as received, also for failed statuses; read it once the request is done.
    const std::string& body() const { return body_; }
    // Moves the body out once the request is done (for packages, which keep their own copy); empty
    // afterwards.
    std::string takeBody();
    // 0..1 while the length is announced, 1 once succeeded, -1 while unknown.
    float progress() const;
    std::size_t bytesReceived() const { return received_.load(std::memory_order_relaxed); }
    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    // Ends the request now as failed ("aborted"); its completion is not called.
    void abort();

private:
    friend class HttpClient;

    HttpRequest(std::string method, std::string url, Completion onDone);
    void finish(State state, std::string error);

    std::string method_;
    std::string url_;
    Completion onDone_;
    State state_ = State::Running;
    long status_ = 0;
    std::string error_;
    // Written by the network thread while the transfer runs; read by the main thread once it is done
    // (the hand-over of the finished transfer orders the two).
    std::string body_;
    std::string postBody_;
    std::size_t maxBodyBytes_ = 0;
    // Header block being read: its status and announced length (redirects and 1xx come first).
    long headerStatus_ = 0;
    long long headerLength_ = -1;
    bool bodyTooLarge_ = false;
    // What the main thread may read while the transfer runs.
    std::atomic<std::size_t> received_{0};
    std::atomic<long long> contentLength_{-1}; // announced by the final response's headers, -1 when none
    std::atomic<bool> aborted_{false};         // the network thread's callbacks refuse more data
    // Owned by the client; freed when the client lets go of the request.
    void* easy_ = nullptr;
    void* headerList_ = nullptr;
    static constexpr std::size_t kErrorBufferSize = 256;
    char errorBuffer_[kErrorBufferSize] = {};
};

} // namespace engine
