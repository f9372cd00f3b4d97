#pragma once
#include <cstddef>
#include <string>

namespace engine {

class Engine;

// The channel from the native SDK back into the game: (target node name, method, text) posted at any
// time, from any thread, and delivered in the next frame's message phase to the MessageReceivers of
// the first active node with that name.
class NativeMessages {
public:
    static void post(std::string target, std::string method, std::string text);
    // Delivers in engine's Phase::Messages; returns the system id.
    static int install(Engine& engine);
    // Delivers what was posted before this call; messages posted meanwhile wait for the next one.
    static void deliverPending();
    static size_t pendingCount();
    // Drops undelivered messages (tests).
    static void clear();
};

} // namespace engine
