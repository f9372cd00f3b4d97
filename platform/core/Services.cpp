#include "platform/core/Services.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
Services* currentServices = nullptr;
std::atomic<std::size_t> slotCount{0};
} // namespace

Services::Services() : previous_(currentServices) {
    currentServices = this;
}

Services::~Services() {
    reset();
    if (currentServices == this) currentServices = previous_;
}

Services& Services::current() {
    if (currentServices) return *currentServices;
    static Services fallback;
    return fallback;
}

void Services::reset() {
    // One at a time, outside the lock: a service may reach for another while it ends (a new one made
    // then is ended in turn).
    for (;;) {
        Owned ending(nullptr, nullptr);
        {
            std::lock_guard lock(mutex_);
            if (order_.empty()) return;
            ending = take(order_.back());
        }
        ending.reset();
    }
}

std::size_t Services::newSlot() {
    return slotCount++;
}

void Services::place(std::size_t slot, Owned service) {
    while (slots_.size() <= slot)
        slots_.emplace_back(nullptr, nullptr);
    slots_[slot] = std::move(service);
    order_.push_back(slot);
}

Services::Owned Services::take(std::size_t slot) {
    if (!lookUp(slot)) return Owned(nullptr, nullptr);
    order_.erase(std::find(order_.begin(), order_.end(), slot));
    return std::move(slots_[slot]);
}

} // namespace engine
