#include "platform/native/NativeBridge.h"

#include "platform/native/DesktopNative.h"

namespace engine {
namespace {
std::unique_ptr<NativeBridge>& slot() {
    static std::unique_ptr<NativeBridge> bridge;
    return bridge;
}
} // namespace

NativeBridge& NativeBridge::current() {
    if (!slot()) slot() = std::make_unique<DesktopNative>();
    return *slot();
}

void NativeBridge::setCurrent(std::unique_ptr<NativeBridge> bridge) {
    slot() = bridge ? std::move(bridge) : std::make_unique<DesktopNative>();
}

} // namespace engine
