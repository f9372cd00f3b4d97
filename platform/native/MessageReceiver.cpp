/*
 * Keeps handlers in lists keyed by method name and runs a name's list in the order of listening;
 * an entry registered with an owner is passed over once its handle no longer resolves.
 */
#include "platform/native/MessageReceiver.h"

namespace engine {

void MessageReceiver::listen(std::string method, Handler handler, const Component* owner) {
    if (!handler) return;
    handlers_[std::move(method)].push_back(
        {std::move(handler), Handle<const Component>(owner), owner != nullptr});
}

void MessageReceiver::unlisten(std::string_view method) {
    if (auto it = handlers_.find(method); it != handlers_.end()) handlers_.erase(it);
}

bool MessageReceiver::receive(std::string_view method, const std::string& text) {
    auto it = handlers_.find(method);
    if (it == handlers_.end()) return false;
    // A copy: a handler may listen or unlisten while it runs.
    auto entries = it->second;
    bool ran = false;
    for (auto& e : entries) {
        // hasOwner tells a handler that never had an owner, which runs, from one whose owner is
        // gone.
        if (e.hasOwner && !e.owner) continue;
        e.handler(text);
        ran = true;
    }
    return ran;
}

} // namespace engine
