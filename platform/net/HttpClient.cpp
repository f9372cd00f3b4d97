/*
 * Runs HTTP requests on a background thread and reports their results on the main thread. start()
 * configures a curl handle and queues it in toAttach_; runNetwork() attaches it, drives it and
 * queues the outcome in finished_; poll() collects the outcomes, settles the request's state and
 * calls completions. Aborted requests travel the other way, through toDetach_. mutex_ guards the
 * queues between the two threads, while active_ and failedAtStart_ belong to the main thread. The
 * blocking probes bypass these queues and use a curl handle of their own on the calling thread.
 */
#include "platform/net/HttpClient.h"

#include "platform/core/Log.h"
#include "platform/core/Services.h"

#include <curl/curl.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <charconv>
#include <chrono>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

namespace engine {
namespace {

constexpr const char* kTag = "HTTP";
// The client of the current services, and the one a fork in progress holds locked.
std::atomic<HttpClient*> engineClient{nullptr};
// Set by the prepare handler and reused by the parent and child handlers, so the client that was
// locked is the one unlocked, even if engineClient has changed since.
HttpClient* forkingClient = nullptr;
constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 5;

// The local static runs the global set-up once, also when threads race to it, and later calls
// reuse the remembered result. The error is logged again at each call after a failure.
bool initialiseCurl() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ok) Log::error(kTag, "libcurl did not initialise; every request will fail");
    return ok;
}

// At least 1, because curl takes a time-out of 0 as no time-out. 4.0 gives 4000; 0.0004 rounds to
// 0 and becomes 1.
long toMilliseconds(double seconds) {
    return std::max(1L, std::lround(seconds * 1000.0));
}

// Query strings may carry tokens; the log keeps only the path.
std::string loggableUrl(const std::string& url) {
    // Without a '?', find() returns npos and substr() keeps the whole URL.
    return url.substr(0, url.find('?'));
}

// The prefix must be given in lower case: upper-case ASCII letters are folded in text alone.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A bare "\r\n" becomes empty, which is how the header callbacks recognise the end of a header
// block.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

// The whole text must be a non-negative number. "120" gives 120; "", "12x", "-5" and a value too
// large for long long give the fallback.
long long parseNumber(std::string_view text, long long fallback) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && value >= 0 ? value : fallback;
}

} // namespace

// On failure multi_ stays null, and start() then turns each new request into a failed one.
HttpClient::HttpClient() {
    if (initialiseCurl()) multi_ = curl_multi_init();
    if (!multi_) Log::error(kTag, "cannot create the transfer set; every request will fail");
}

// The order matters: running requests are aborted, the thread is told to stop, woken and joined,
// and after that its attached_ list may be touched from here. The compare-exchange clears
// engineClient if it still points to this client, so another client registered since is left
// alone.
HttpClient::~HttpClient() {
    HttpClient* self = this;
    engineClient.compare_exchange_strong(self, nullptr);
    cancelAll();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Ends a wait in curl_multi_poll at once; the join could otherwise last up to kIdleWaitMs.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (network_ && network_->joinable()) network_->join();
    // libcurl wants easy handles removed from the set before they are cleaned up, and the set
    // itself cleaned up last.
    for (auto& request : attached_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
        freeTransfer(*request);
    }
    for (auto& request : toAttach_)
        freeTransfer(*request);
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::instance() {
    // A forked child has no network thread and a transfer set caught at any point: the engine's client
    // starts afresh there, dropping the parent's transfers.
    static const bool forkSafe = [] {
        pthread_atfork(
            [] {
                // Holding mutex_ across the fork keeps the network thread from being halfway
                // through a change to the shared queues when the child's copy is made.
                forkingClient = engineClient.load();
                if (forkingClient) forkingClient->mutex_.lock();
            },
            [] {
                if (forkingClient) forkingClient->mutex_.unlock();
            },
            [] {
                if (forkingClient) forkingClient->startAfreshAfterFork();
            });
        return true;
    }();
    (void)forkSafe;
    HttpClient& client = Services::current().get<HttpClient>();
    engineClient = &client;
    return client;
}

// Runs in the child on the copy of the thread that forked, which is the one that locked mutex_ in
// the prepare handler. The thread object is released rather than destroyed, since destroying a
// joinable std::thread ends the process and there is no thread here to join. Handles are forgotten
// instead of freed, because the parent's thread may have been inside curl at the fork.
void HttpClient::startAfreshAfterFork() {
    mutex_.unlock();
    (void)network_.release();
    for (auto* list : {&attached_, &toAttach_, &toDetach_, &active_, &failedAtStart_})
        for (auto& request : *list)
            request->easy_ = request->headerList_ = nullptr;
    attached_.clear();
    toAttach_.clear();
    toDetach_.clear();
    active_.clear();
    failedAtStart_.clear();
    finished_.clear();
    networkRunning_ = false;
    multi_ = curl_multi_init();
}

// Zero and negative values trip the assert in debug builds; elsewhere they are ignored and the
// former time-out stays.
void HttpClient::setTimeoutSeconds(double seconds) {
    assert(seconds > 0.0);
    if (seconds > 0.0) timeoutSeconds_ = seconds;
}

void HttpClient::setMaxBodyBytes(std::size_t bytes) {
    maxBodyBytes_ = bytes;
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url, HttpRequest::Completion onDone) {
    // The request's constructor is private and open to this class as a friend, which
    // std::make_shared could not use.
    return start(std::shared_ptr<HttpRequest>(new HttpRequest("GET", url, std::move(onDone))), {});
}

std::shared_ptr<HttpRequest> HttpClient::post(const std::string& url, std::string body,
                                              std::vector<std::string> headers,
                                              HttpRequest::Completion onDone) {
    auto request = std::shared_ptr<HttpRequest>(new HttpRequest("POST", url, std::move(onDone)));
    // curl does not copy the body it is given later, so the request itself has to hold it until
    // the transfer ends.
    request->postBody_ = std::move(body);
    bool hasContentType = std::any_of(headers.begin(), headers.end(), [](const std::string& header) {
        return startsWithNoCase(header, "content-type:");
    });
    // A caller's own header wins in any letter case: "content-type: text/plain" suppresses this
    // default.
    if (!hasContentType) headers.emplace_back("Content-Type: application/json");
    // Without this curl waits for a "100 Continue" before sending larger bodies.
    headers.emplace_back("Expect:");
    return start(std::move(request), headers);
}

// Prepares the transfer on the main thread and returns a request even on failure. The current
// limits are copied in, so later changes to the client's settings leave this request alone.
std::shared_ptr<HttpRequest> HttpClient::start(std::shared_ptr<HttpRequest> request,
                                               const std::vector<std::string>& headers) {
    // curl writes up to CURL_ERROR_SIZE bytes into the request's error buffer.
    static_assert(CURL_ERROR_SIZE <= HttpRequest::kErrorBufferSize);
    request->maxBodyBytes_ = maxBodyBytes_;
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        request->finish(HttpRequest::State::Failed, "cannot create transfer");
        // The completion waits for the next poll(), so it does not run before the caller has
        // received the request pointer.
        failedAtStart_.push_back(request);
        return request;
    }
    request->easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    // Keeps curl from using signals for its time-outs, which does not work with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMilliseconds(timeoutSeconds_));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    // Redirects have a protocol list of their own; this one keeps a server from redirecting to a
    // scheme such as file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "mira-home");
    // curl gets raw pointers into the request from here on. The shared pointers in the client's
    // lists keep it alive while the transfer runs, whether or not the caller keeps its own.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClient::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::onWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    if (request->method_ == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes; without it curl would measure the
        // data with strlen.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request->postBody_.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->postBody_.data());
    }
    curl_slist* list = nullptr;
    for (const auto& header : headers) {
        curl_slist* grown = curl_slist_append(list, header.c_str());
        // A failed append returns null and leaves the old list intact, so the old pointer must not
        // be overwritten.
        if (grown) list = grown;
    }
    // The handle refers to this list without copying it; freeTransfer() releases both.
    request->headerList_ = list;
    if (list) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    active_.push_back(request);
    {
        // Once this lock is released the network thread may use the handle, so the options have to
        // be complete by now.
        std::lock_guard lock(mutex_);
        toAttach_.push_back(request);
    }
    wakeNetwork();
    return request;
}

// The flag is tested under the same lock under which runNetwork() decides to end. A request just
// queued is therefore either seen by the running loop or gets a new thread. Joining while holding
// mutex_ cannot deadlock, as a thread that has cleared the flag does not take the lock again.
void HttpClient::wakeNetwork() {
    {
        std::lock_guard lock(mutex_);
        if (!networkRunning_) {
            // The last thread has ended its loop (or never ran); it may still be returning.
            if (network_ && network_->joinable()) network_->join();
            networkRunning_ = true;
            network_ = std::make_unique<std::thread>([this] { runNetwork(); });
        }
    }
    // A wake-up sent before the thread starts waiting is not lost: the next curl_multi_poll
    // returns at once.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Each round takes the queued changes, lets curl do what it can without blocking, hands over
// finished transfers and then waits for news. attached_ needs no lock while this loop runs,
// because no other thread uses it.
void HttpClient::runNetwork() {
    auto* multi = static_cast<CURLM*>(multi_);
    // How long a wait may last without news; a wake-up from the main thread ends it at once.
    constexpr int kIdleWaitMs = 1000;
    for (;;) {
        std::vector<std::shared_ptr<HttpRequest>> attach, detach;
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || (attached_.empty() && toAttach_.empty())) {
                // What is still attached or waiting is the destructor's to free.
                networkRunning_ = false;
                toDetach_.clear();
                return;
            }
            // Swapping keeps the lock short, so the main thread does not wait for the curl calls
            // below.
            attach.swap(toAttach_);
            detach.swap(toDetach_);
        }
        std::vector<Finished> finished;
        for (auto& request : attach) {
            if (curl_multi_add_handle(multi, static_cast<CURL*>(request->easy_)) == CURLM_OK)
                attached_.push_back(std::move(request));
            else
                finished.push_back({std::move(request), CURLE_FAILED_INIT, 0});
        }
        // Detaching comes after attaching, so a request started and aborted between two rounds is
        // found here. One that finished by itself before the abort arrived has already left
        // attached_ and is skipped.
        for (auto& request : detach) {
            auto found = std::find(attached_.begin(), attached_.end(), request);
            if (found == attached_.end()) continue;
            curl_multi_remove_handle(multi, static_cast<CURL*>(request->easy_));
            attached_.erase(found);
            freeTransfer(*request);
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            auto found = std::find_if(attached_.begin(), attached_.end(),
                                      [easy](const auto& request) { return request->easy_ == easy; });
            assert(found != attached_.end());
            if (found == attached_.end()) continue;
            // Status and result are read before the handle is removed, since the message does not
            // outlive that call. The Finished entry shares ownership, so the request survives
            // being erased from attached_.
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            finished.push_back({*found, int(message->data.result), status});
            curl_multi_remove_handle(multi, easy);
            freeTransfer(**found);
            attached_.erase(found);
        }
        if (!finished.empty()) {
            {
                std::lock_guard lock(mutex_);
                std::move(finished.begin(), finished.end(), std::back_inserter(finished_));
            }
            // Wakes a poll() that is waiting for a transfer to finish.
            finishedSignal_.notify_all();
        }
        // With nothing attached the loop goes straight back to the locked check, which either ends
        // the thread or picks up new work.
        if (!attached_.empty()) curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
    }
}

// Both curl calls accept null, so a request without a header list needs no special case. The
// handle goes first because it still refers to the list.
void HttpClient::freeTransfer(HttpRequest& request) {
    curl_easy_cleanup(static_cast<CURL*>(request.easy_));
    curl_slist_free_all(static_cast<curl_slist*>(request.headerList_));
    request.easy_ = nullptr;
    request.headerList_ = nullptr;
}

// curl calls this per header line, and returning anything but length makes it abort the transfer.
// The values of a block are gathered first and published at its blank line. After a 301 and then a
// 200 announcing 5000 bytes, the first block is passed over and the second sets contentLength_ to
// 5000.
std::size_t HttpClient::onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<HttpRequest*>(user);
    const std::size_t length = size * count;
    if (request.aborted_) return 0;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        // A new response begins (after a redirect or an interim 1xx).
        std::string_view rest = line.substr(std::min(line.size(), line.find(' ') + 1));
        request.headerStatus_ = static_cast<long>(parseNumber(trimmed(rest.substr(0, rest.find(' '))), 0));
        request.headerLength_ = -1;
    } else if (startsWithNoCase(line, "content-length:")) {
        // 15 is the length of "content-length:". An unreadable value counts as not announced.
        request.headerLength_ = parseNumber(trimmed(line.substr(15)), -1);
    } else if (trimmed(line).empty()) {
        // A 3xx that is not followed also lands here, leaving contentLength_ at -1; its body is
        // still bounded by onWrite().
        const bool interim =
            request.headerStatus_ < 200 || (request.headerStatus_ >= 300 && request.headerStatus_ < 400);
        if (!interim) {
            request.contentLength_ = request.headerLength_;
            // Refuses an oversized body before its first byte arrives. A length equal to the limit
            // passes.
            if (request.headerLength_ > static_cast<long long>(request.maxBodyBytes_)) {
                request.bodyTooLarge_ = true;
                return 0;
            }
        }
    }
    return length;
}

std::size_t HttpClient::onWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<HttpRequest*>(user);
    const std::size_t length = size * count;
    if (request.aborted_) return 0;
    // Checked before appending, so body_ stays within the limit even when no length was announced.
    // With a limit of 100 and 90 bytes held, a chunk of 10 fits and one of 11 ends the transfer.
    if (request.body_.size() + length > request.maxBodyBytes_) {
        request.bodyTooLarge_ = true;
        return 0;
    }
    request.body_.append(data, length);
    // Relaxed order is enough for a progress figure; seeing this count does not make body_
    // readable from the main thread.
    request.received_.store(request.body_.size(), std::memory_order_relaxed);
    return length;
}

void HttpClient::poll(int waitMilliseconds) {
    detachAborted();
    if (!failedAtStart_.empty()) {
        // The list is moved out first because a completion may start a request that fails too;
        // that one is announced by the next poll().
        auto failed = std::move(failedAtStart_);
        failedAtStart_.clear();
        for (auto& request : failed) {
            Log::warning(kTag,
                         request->method_ + " " + loggableUrl(request->url_) + " failed: " + request->error_);
            noteReach(*request);
            if (auto onDone = std::move(request->onDone_)) onDone(*request);
        }
    }
    std::vector<Finished> finished;
    {
        std::unique_lock lock(mutex_);
        // Waits only while something is active, as nothing could arrive otherwise. The mutex is
        // free during the wait, and the predicate guards against spurious wake-ups.
        if (waitMilliseconds > 0 && finished_.empty() && !active_.empty())
            finishedSignal_.wait_for(lock, std::chrono::milliseconds(waitMilliseconds),
                                     [this] { return !finished_.empty(); });
        // Taking the entries out lets completions run without the lock; they may call get() or
        // cancelAll(), which lock mutex_ themselves.
        finished.swap(finished_);
    }
    completeTransfers(std::move(finished));
}

// Works in two passes: first every outcome is settled and removed from active_, then the
// completions run. A completion thus sees the whole batch as ended, and aborting another request
// of the batch has no effect on it.
void HttpClient::completeTransfers(std::vector<Finished> finished) {
    std::vector<std::shared_ptr<HttpRequest>> ended;
    for (Finished& done : finished) {
        // isDone() catches a request aborted after this poll() ran detachAborted(), for instance
        // by the completion of a request that failed at the start.
        auto found = std::find(active_.begin(), active_.end(), done.request);
        // Aborted by its caller meanwhile: nothing to report.
        if (found == active_.end() || done.request->isDone()) continue;
        HttpRequest& request = *done.request;
        const auto result = static_cast<CURLcode>(done.result);
        request.status_ = done.status;
        // Tested first, because a refusal by our callbacks reaches curl as a write error whose
        // text would hide the real reason.
        if (request.bodyTooLarge_) {
            request.finish(HttpRequest::State::Failed, "body too large");
        } else if (result != CURLE_OK) {
            // curl may leave the buffer empty; the general text for the code then stands in.
            request.finish(HttpRequest::State::Failed,
                           request.errorBuffer_[0] ? request.errorBuffer_ : curl_easy_strerror(result));
        } else if (done.status >= 400) {
            request.finish(HttpRequest::State::Failed, "HTTP " + std::to_string(done.status));
        } else {
            request.finish(HttpRequest::State::Succeeded, {});
        }
        active_.erase(found);
        ended.push_back(std::move(done.request));
    }
    // Completions run last: they may start or cancel requests.
    for (auto& request : ended) {
        if (!request->succeeded())
            Log::warning(kTag,
                         request->method_ + " " + loggableUrl(request->url_) + " failed: " + request->error_);
        noteReach(*request);
        if (auto onDone = std::move(request->onDone_)) onDone(*request);
    }
}

// A status decides, not success: a 500, or a body cut off after a 200, still counts as answered.
// The compared text is the one HttpRequest::abort() sets.
void HttpClient::noteReach(const HttpRequest& request) {
    if (request.error_ == "aborted") return;
    lastReach_ = request.status_ > 0 ? Reach::Answered : Reach::Unreachable;
}

// Moves the requests that are done to the end of active_, keeping the others in order, and passes
// them to the network thread, which alone may remove their handles from the running set.
void HttpClient::detachAborted() {
    auto aborted = std::stable_partition(active_.begin(), active_.end(),
                                         [](const auto& request) { return !request->isDone(); });
    if (aborted == active_.end()) return;
    {
        std::lock_guard lock(mutex_);
        std::move(aborted, active_.end(), std::back_inserter(toDetach_));
    }
    active_.erase(aborted, active_.end());
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Skips aborted requests that stay in active_ until the next detachAborted().
std::size_t HttpClient::runningCount() const {
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(),
                                                  [](const auto& request) { return !request->isDone(); }));
}

// Transfers already waiting in finished_ need no handling: they are gone from active_, so
// completeTransfers() passes over them. Requests in failedAtStart_ are done already and abort()
// would ignore them, hence the direct reset of onDone_.
void HttpClient::cancelAll() {
    for (auto& request : active_)
        request->abort();
    detachAborted();
    for (auto& request : failedAtStart_)
        request->onDone_ = nullptr;
    failedAtStart_.clear();
}

bool HttpClient::probe(const std::string& url, double timeoutSeconds) {
    return probeStatus(url, timeoutSeconds) > 0;
}

// Redirects are not followed, so a 301 is returned as 301. Failing to create a handle returns 0
// and leaves lastReach_ as it was.
long HttpClient::probeStatus(const std::string& url, double timeoutSeconds) {
    if (!initialiseCurl()) return 0;
    CURL* easy = curl_easy_init();
    if (!easy) return 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMilliseconds(timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    // The first complete header block is the answer; the body is never read.
    using Callback = std::size_t (*)(char*, std::size_t, std::size_t, void*);
    Callback stopAtHeaderEnd = [](char* data, std::size_t size, std::size_t count, void*) -> std::size_t {
        return trimmed(std::string_view(data, size * count)).empty() ? 0 : size * count;
    };
    Callback refuseBody = [](char*, std::size_t, std::size_t, void*) -> std::size_t { return 0; };
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, stopAtHeaderEnd);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, refuseBody);
    // The callbacks stop the transfer on purpose, so this reports an error even when a server
    // answered; the status decides instead. It has to be read before the handle is cleaned up.
    const CURLcode result = curl_easy_perform(easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(easy);
    instance().lastReach_ = status > 0 ? Reach::Answered : Reach::Unreachable;
    if (status > 0) return status;
    Log::info(kTag, "probe " + loggableUrl(url) +
                        " unreachable: " + (errorBuffer[0] ? errorBuffer : curl_easy_strerror(result)));
    return 0;
}

} // namespace engine
