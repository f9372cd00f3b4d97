/*
 * Posted messages are appended to one mutex-guarded queue, and a system in the engine's message
 * phase empties it. The target node is looked up by name at delivery, not when the message is
 * posted, and the text is offered to its active receivers. A message that finds no node or no
 * handler is logged and dropped, not retried.
 */
#include "platform/native/NativeMessages.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/native/MessageReceiver.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Message {
    std::string target, method, text;
};

struct Queue {
    std::mutex mutex;
    std::vector<Message> messages;
};

// Built on first use, so a post made during static initialisation finds it ready.
Queue& queue() {
    static Queue q;
    return q;
}

void deliver(const Message& m) {
    Node* node = Engine::exists() ? Engine::current().findNode(m.target) : nullptr;
    if (!node) {
        Log::warning("NATIVE",
                     "message " + m.method + " for \"" + m.target + "\": no active node of that name");
        return;
    }
    bool received = false;
    for (auto* receiver : node->getComponents<MessageReceiver>())
        if (receiver->isActiveAndEnabled()) received |= receiver->receive(m.method, m.text);
    if (!received)
        Log::warning("NATIVE", "message " + m.method + " for \"" + m.target +
                                   "\": the node has no receiver listening for it");
}

} // namespace

void NativeMessages::post(std::string target, std::string method, std::string text) {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    q.messages.push_back({std::move(target), std::move(method), std::move(text)});
}

int NativeMessages::install(Engine& engine) {
    return engine.addSystem(Engine::Phase::Messages, [] { deliverPending(); });
}

void NativeMessages::deliverPending() {
    std::vector<Message> batch;
    {
        // Swapping under the lock and delivering after it is released lets a handler call post
        // without deadlocking on the mutex.
        auto& q = queue();
        std::lock_guard lock(q.mutex);
        batch.swap(q.messages);
    }
    for (const auto& m : batch)
        deliver(m);
}

size_t NativeMessages::pendingCount() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    return q.messages.size();
}

void NativeMessages::clear() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    q.messages.clear();
}

} // namespace engine
