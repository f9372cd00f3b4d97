/*
 * Keeps a process-wide count of enabled EventSystems, so anyActive answers without searching the
 * nodes.
 */
#include "platform/input/EventSystem.h"

namespace engine {
namespace {
int& liveCount() {
    static int count = 0;
    return count;
}
} // namespace

bool EventSystem::anyActive() {
    return liveCount() > 0;
}
void EventSystem::onEnable() {
    ++liveCount();
}
void EventSystem::onDisable() {
    --liveCount();
}

} // namespace engine
