#pragma once
#include "platform/core/Routine.h"
#include "platform/net/HttpRequest.h"

#include <memory>

namespace engine {

// co_await untilFinished(request) inside a routine: resumes at the first later frame in which the request
// has ended (HttpClient::poll, run every frame, ends requests). A null request counts as ended.
inline WaitAwaiter untilFinished(std::shared_ptr<const HttpRequest> request) {
    auto finished = [request = std::move(request)] { return !request || request->isDone(); };
    return until(finished);
}

} // namespace engine
