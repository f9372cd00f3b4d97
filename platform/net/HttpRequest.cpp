/*
 * Keeps the state of one transfer, which ends through finish(), called by the client or by
 * abort().
 */
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <utility>

namespace engine {

HttpRequest::HttpRequest(std::string method, std::string url, Completion onDone)
    : method_(std::move(method)), url_(std::move(url)), onDone_(std::move(onDone)) {}

// A missing or zero length gives -1. With 5000 of 20000 bytes the result is 0.25.
float HttpRequest::progress() const {
    if (state_ == State::Succeeded) return 1.0f;
    const long long length = contentLength_.load(std::memory_order_relaxed);
    if (length <= 0) return -1.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(bytesReceived()) / double(length)));
}

std::string HttpRequest::takeBody() {
    // After an abort the network thread may still be appending to body_, so it is left untouched.
    if (!isDone() || aborted_) return {};
    return std::exchange(body_, {});
}

void HttpRequest::abort() {
    if (isDone()) return;
    onDone_ = nullptr;
    // The client detaches the transfer at its next poll; until then its callbacks refuse more data.
    aborted_ = true;
    finish(State::Failed, "aborted");
}

void HttpRequest::finish(State state, std::string error) {
    state_ = state;
    error_ = std::move(error);
}

} // namespace engine
