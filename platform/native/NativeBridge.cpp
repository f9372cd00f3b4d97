/*
 * Gives each bridge a serial from a process-wide counter that starts at 1, and keeps the current
 * bridge as a service, with a DesktopNative where none was given.
 */
#include "platform/native/NativeBridge.h"

#include "platform/core/Services.h"
#include "platform/native/DesktopNative.h"

#include <atomic>

namespace engine {
namespace {
// Atomic, so bridges made on different threads still get different serials.
std::atomic<std::uint64_t> nextSerial{1};
} // namespace

NativeBridge::NativeBridge() : serial_(nextSerial++) {}

NativeBridge& NativeBridge::current() {
    return Services::current().get<NativeBridge>(
        []() -> std::unique_ptr<NativeBridge> { return std::make_unique<DesktopNative>(); });
}

void NativeBridge::setCurrent(std::unique_ptr<NativeBridge> bridge) {
    Services::current().replace<NativeBridge>(bridge ? std::move(bridge) : std::make_unique<DesktopNative>());
}

} // namespace engine
