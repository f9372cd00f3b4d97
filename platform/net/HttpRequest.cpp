#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <utility>

namespace engine {

HttpRequest::HttpRequest(std::string method, std::string url, Completion onDone)
    : method_(std::move(method)), url_(std::move(url)), onDone_(std::move(onDone)) {}

float HttpRequest::progress() const {
    if (state_ == State::Succeeded) return 1.0f;
    if (contentLength_ <= 0) return -1.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(body_.size()) / contentLength_));
}

std::string HttpRequest::takeBody() {
    if (!isDone()) return {};
    return std::exchange(body_, {});
}

void HttpRequest::abort() {
    if (isDone()) return;
    onDone_ = nullptr;
    // The client detaches the transfer at its next poll; until then its callbacks refuse more data.
    finish(State::Failed, "aborted");
}

void HttpRequest::finish(State state, std::string error) {
    state_ = state;
    error_ = std::move(error);
}

} // namespace engine
