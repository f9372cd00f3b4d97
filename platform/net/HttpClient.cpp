#include "platform/net/HttpClient.h"

#include "platform/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace engine {
namespace {

constexpr const char* kTag = "HTTP";
constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 5;

bool initialiseCurl() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ok) Log::error(kTag, "libcurl did not initialise; every request will fail");
    return ok;
}

long toMilliseconds(double seconds) {
    return std::max(1L, std::lround(seconds * 1000.0));
}

// Query strings may carry tokens; the log keeps only the path.
std::string loggableUrl(const std::string& url) {
    return url.substr(0, url.find('?'));
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

long long parseNumber(std::string_view text, long long fallback) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && value >= 0 ? value : fallback;
}

} // namespace

HttpClient::HttpClient() {
    if (initialiseCurl()) multi_ = curl_multi_init();
    if (!multi_) Log::error(kTag, "cannot create the transfer set; every request will fail");
}

HttpClient::~HttpClient() {
    cancelAll();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

void HttpClient::setTimeoutSeconds(double seconds) {
    assert(seconds > 0.0);
    if (seconds > 0.0) timeoutSeconds_ = seconds;
}

void HttpClient::setMaxBodyBytes(std::size_t bytes) {
    maxBodyBytes_ = bytes;
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url, HttpRequest::Completion onDone) {
    return start(std::shared_ptr<HttpRequest>(new HttpRequest("GET", url, std::move(onDone))), {});
}

std::shared_ptr<HttpRequest> HttpClient::post(const std::string& url, std::string body,
                                              std::vector<std::string> headers,
                                              HttpRequest::Completion onDone) {
    auto request = std::shared_ptr<HttpRequest>(new HttpRequest("POST", url, std::move(onDone)));
    request->postBody_ = std::move(body);
    bool hasContentType = std::any_of(headers.begin(), headers.end(), [](const std::string& header) {
        return startsWithNoCase(header, "content-type:");
    });
    if (!hasContentType) headers.emplace_back("Content-Type: application/json");
    // Without this curl waits for a "100 Continue" before sending larger bodies.
    headers.emplace_back("Expect:");
    return start(std::move(request), headers);
}

std::shared_ptr<HttpRequest> HttpClient::start(std::shared_ptr<HttpRequest> request,
                                               const std::vector<std::string>& headers) {
    static_assert(CURL_ERROR_SIZE <= HttpRequest::kErrorBufferSize);
    request->maxBodyBytes_ = maxBodyBytes_;
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        request->finish(HttpRequest::State::Failed, "cannot create transfer");
        failedAtStart_.push_back(request);
        return request;
    }
    request->easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMilliseconds(timeoutSeconds_));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "mira-home");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClient::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::onWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    if (request->method_ == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request->postBody_.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->postBody_.data());
    }
    curl_slist* list = nullptr;
    for (const auto& header : headers) {
        curl_slist* grown = curl_slist_append(list, header.c_str());
        if (grown) list = grown;
    }
    request->headerList_ = list;
    if (list) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_slist_free_all(list);
        curl_easy_cleanup(easy);
        request->easy_ = nullptr;
        request->headerList_ = nullptr;
        request->finish(HttpRequest::State::Failed, "cannot start transfer");
        failedAtStart_.push_back(request);
        return request;
    }
    active_.push_back(request);
    return request;
}

std::size_t HttpClient::onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<HttpRequest*>(user);
    const std::size_t length = size * count;
    if (request.isDone()) return 0;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        // A new response begins (after a redirect or an interim 1xx).
        std::string_view rest = line.substr(std::min(line.size(), line.find(' ') + 1));
        request.headerStatus_ = static_cast<long>(parseNumber(trimmed(rest.substr(0, rest.find(' '))), 0));
        request.headerLength_ = -1;
    } else if (startsWithNoCase(line, "content-length:")) {
        request.headerLength_ = parseNumber(trimmed(line.substr(15)), -1);
    } else if (trimmed(line).empty()) {
        const bool interim =
            request.headerStatus_ < 200 || (request.headerStatus_ >= 300 && request.headerStatus_ < 400);
        if (!interim) {
            request.contentLength_ = request.headerLength_;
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
    if (request.isDone()) return 0;
    if (request.body_.size() + length > request.maxBodyBytes_) {
        request.bodyTooLarge_ = true;
        return 0;
    }
    request.body_.append(data, length);
    return length;
}

void HttpClient::poll(int waitMilliseconds) {
    releaseEnded();
    if (!failedAtStart_.empty()) {
        auto failed = std::move(failedAtStart_);
        failedAtStart_.clear();
        for (auto& request : failed) {
            Log::warning(kTag,
                         request->method_ + " " + loggableUrl(request->url_) + " failed: " + request->error_);
            if (auto onDone = std::move(request->onDone_)) onDone(*request);
        }
    }
    if (active_.empty() || !multi_) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    if (waitMilliseconds > 0 && static_cast<std::size_t>(running) == active_.size()) {
        curl_multi_poll(multi, nullptr, 0, waitMilliseconds, nullptr);
        curl_multi_perform(multi, &running);
    }
    completeTransfers();
}

void HttpClient::completeTransfers() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::shared_ptr<HttpRequest>> ended;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        auto found = std::find_if(active_.begin(), active_.end(),
                                  [easy](const auto& request) { return request->easy_ == easy; });
        assert(found != active_.end());
        if (found == active_.end()) continue;
        HttpRequest& request = **found;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        request.status_ = status;
        if (request.isDone()) {
            // Aborted by its caller between polls; nothing to report.
        } else if (request.bodyTooLarge_) {
            request.finish(HttpRequest::State::Failed, "body too large");
        } else if (result != CURLE_OK) {
            request.finish(HttpRequest::State::Failed,
                           request.errorBuffer_[0] ? request.errorBuffer_ : curl_easy_strerror(result));
        } else if (status >= 400) {
            request.finish(HttpRequest::State::Failed, "HTTP " + std::to_string(status));
        } else {
            request.finish(HttpRequest::State::Succeeded, {});
        }
        ended.push_back(*found);
    }
    for (auto& request : ended) {
        release(*request);
        active_.erase(std::find(active_.begin(), active_.end(), request));
    }
    // Completions run last: they may start or cancel requests.
    for (auto& request : ended) {
        if (!request->succeeded() && request->error_ != "aborted")
            Log::warning(kTag,
                         request->method_ + " " + loggableUrl(request->url_) + " failed: " + request->error_);
        if (auto onDone = std::move(request->onDone_)) onDone(*request);
    }
}

void HttpClient::release(HttpRequest& request) {
    auto* easy = static_cast<CURL*>(request.easy_);
    if (easy) {
        if (multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
        curl_easy_cleanup(easy);
    }
    curl_slist_free_all(static_cast<curl_slist*>(request.headerList_));
    request.easy_ = nullptr;
    request.headerList_ = nullptr;
}

void HttpClient::releaseEnded() {
    auto ended = std::stable_partition(active_.begin(), active_.end(),
                                       [](const auto& request) { return !request->isDone(); });
    for (auto it = ended; it != active_.end(); ++it)
        release(**it);
    active_.erase(ended, active_.end());
}

std::size_t HttpClient::runningCount() const {
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(),
                                                  [](const auto& request) { return !request->isDone(); }));
}

void HttpClient::cancelAll() {
    for (auto& request : active_)
        request->abort();
    releaseEnded();
    for (auto& request : failedAtStart_)
        request->onDone_ = nullptr;
    failedAtStart_.clear();
}

bool HttpClient::probe(const std::string& url, double timeoutSeconds) { return probeStatus(url, timeoutSeconds) > 0; }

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
    const CURLcode result = curl_easy_perform(easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(easy);
    if (status > 0) return status;
    Log::info(kTag, "probe " + loggableUrl(url) +
                        " unreachable: " + (errorBuffer[0] ? errorBuffer : curl_easy_strerror(result)));
    return 0;
}

} // namespace engine
