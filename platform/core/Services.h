#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

// The process-wide services: the HTTP client, the audio system, the build settings, the native bridge
// and the settings store, and whatever else a caller keeps once per process. Each accessor
// (HttpClient::instance(), Settings::current(), ...) finds its service here and makes it on first use, so
// this context owns them without knowing their modules.
// The app makes one at start-up and ends it at shut-down; without one (tests, tools, the server) the
// process has a default context. Services end in the reverse order of their making.
class Services {
public:
    // Becomes the current context until it ends; then the one current before is again.
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    static Services& current();

    // T's service, made by make() (a std::unique_ptr<T>) when it has none.
    template <class T, class Make>
    T& get(Make make) {
        if (T* found = find<T>()) return *found;
        std::unique_ptr<T> made = make();
        T* service = made.get();
        std::lock_guard lock(mutex_);
        // make() may have reached for T itself; the first one made stays.
        if (void* again = lookUp(slotOf<T>())) return *static_cast<T*>(again);
        place(slotOf<T>(), Owned(made.release(), &end<T>));
        return *service;
    }
    // T's service, made by T's default constructor when it has none.
    template <class T>
    T& get() {
        return get<T>([] { return std::make_unique<T>(); });
    }
    // T's service, or null when none is made.
    template <class T>
    T* find() const {
        std::lock_guard lock(mutex_);
        return static_cast<T*>(lookUp(slotOf<T>()));
    }
    // Puts service in T's place (null leaves it empty, for the next get to fill) and hands back the one
    // it replaces (null when none), for the caller to end once the new one is in place.
    template <class T>
    std::unique_ptr<T> replace(std::unique_ptr<T> service) {
        std::lock_guard lock(mutex_);
        std::unique_ptr<T> previous(static_cast<T*>(take(slotOf<T>()).release()));
        if (service) place(slotOf<T>(), Owned(service.release(), &end<T>));
        return previous;
    }
    // Ends every service, the last made first; the next use of each makes a fresh one. Tests call it
    // before and after each test instead of resetting service by service.
    void reset();

private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    // Each service type's place, the same in every context.
    template <class T>
    static std::size_t slotOf() {
        static const std::size_t slot = newSlot();
        return slot;
    }
    static std::size_t newSlot();
    template <class T>
    static void end(void* service) {
        delete static_cast<T*>(service);
    }
    void* lookUp(std::size_t slot) const { return slot < slots_.size() ? slots_[slot].get() : nullptr; }
    void place(std::size_t slot, Owned service);
    Owned take(std::size_t slot);

    mutable std::mutex mutex_;
    std::vector<Owned> slots_;       // by slot
    std::vector<std::size_t> order_; // the slots filled, in the order they were
    Services* previous_ = nullptr;
};

} // namespace engine
