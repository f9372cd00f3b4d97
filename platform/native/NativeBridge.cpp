#include "platform/native/NativeBridge.h"

#include "platform/core/Services.h"
#include "platform/native/DesktopNative.h"

namespace engine {
NativeBridge& NativeBridge::current() {
    return Services::current().get<NativeBridge>(
        []() -> std::unique_ptr<NativeBridge> { return std::make_unique<DesktopNative>(); });
}

void NativeBridge::setCurrent(std::unique_ptr<NativeBridge> bridge) {
    Services::current().replace<NativeBridge>(bridge ? std::move(bridge) : std::make_unique<DesktopNative>());
}

} // namespace engine
