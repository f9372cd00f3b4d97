#pragma once
#include "platform/core/Connection.h"
#include "platform/core/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// Multicast event. Handlers are added and removed by identity: an object and a member function, or
// the token that add() returned for a free callable. The same handler may be added twice (it then
// runs twice); remove takes its last occurrence. A raise works on the handler list as it was when
// the raise began, so a handler may add or remove handlers (itself too) while it runs. Handlers
// bound to a node or component are skipped once that object is gone. connect() adds a handler whose
// Connection removes it again when it ends (Component::keepConnection ends it with a component).
template <class... Args>
class Event {
public:
    using Token = uint64_t;

    Event() = default;
    // A copy has the handlers of the original, not its connections.
    Event(const Event& o) : entries_(o.entries_), nextToken_(o.nextToken_) {}
    Event& operator=(const Event& o) {
        entries_ = o.entries_;
        nextToken_ = o.nextToken_;
        return *this;
    }

    // A free callable, removed when the connection ends.
    [[nodiscard]] Connection connect(std::function<void(Args...)> fn) {
        return connection(add(std::move(fn)));
    }
    // A member function of an object, removed when the connection ends (and skipped once the object
    // is gone, as with add).
    template <class T>
    [[nodiscard]] Connection connect(T* object, void (T::*method)(Args...)) {
        add(object, method);
        return connection(entries_->back().token);
    }

    // A free callable; remove it with the returned token.
    Token add(std::function<void(Args...)> fn) {
        Entry e;
        e.fn = std::move(fn);
        e.token = nextToken_++;
        Token token = e.token;
        copyOnWrite();
        entries_->push_back(std::move(e));
        return token;
    }

    // A member function of an object.
    template <class T>
    void add(T* object, void (T::*method)(Args...)) {
        Entry e;
        e.owner = object;
        e.method = methodKey(method);
        e.fn = [object, method](Args... args) { (object->*method)(args...); };
        if constexpr (std::is_base_of_v<Object, T>) e.alive = Handle<Object>(static_cast<Object*>(object));
        e.token = nextToken_++;
        copyOnWrite();
        entries_->push_back(std::move(e));
    }

    template <class T>
    void remove(T* object, void (T::*method)(Args...)) {
        auto key = methodKey(method);
        copyOnWrite();
        for (size_t i = entries_->size(); i-- > 0;) {
            auto& e = (*entries_)[i];
            if (e.owner == object && e.method == key) {
                entries_->erase(entries_->begin() + long(i));
                return;
            }
        }
    }

    void remove(Token token) {
        copyOnWrite();
        for (size_t i = entries_->size(); i-- > 0;)
            if ((*entries_)[i].token == token) {
                entries_->erase(entries_->begin() + long(i));
                return;
            }
    }

    // Removes every handler of that object.
    void removeAll(const void* object) {
        copyOnWrite();
        std::erase_if(*entries_, [object](const Entry& e) { return e.owner == object; });
    }
    void clear() { entries_ = std::make_shared<std::vector<Entry>>(); }
    size_t size() const { return entries_->size(); }
    bool empty() const { return entries_->empty(); }

    // Calls every handler, in the order they were added. No handler: nothing happens.
    void raise(Args... args) const {
        auto snapshot = entries_; // the list as it is now; changes during the raise make a new list
        for (auto& e : *snapshot) {
            if (e.owner && e.alive.has_value() && !*e.alive) continue;
            e.fn(args...);
        }
    }
    void operator()(Args... args) const { raise(args...); }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class M>
    static MethodKey methodKey(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    struct Entry {
        std::function<void(Args...)> fn;
        const void* owner = nullptr;
        MethodKey method{};
        std::optional<Handle<Object>> alive;
        Token token = 0;
    };
    void copyOnWrite() {
        if (entries_.use_count() > 1) entries_ = std::make_shared<std::vector<Entry>>(*entries_);
    }
    // Made at the first connection, so events nobody connects to cost nothing more; it dies with
    // this event, which its connections then see.
    struct Slot : ConnectionSlot {
        explicit Slot(Event* e) : event(e) {}
        void disconnect(uint64_t token) override { event->remove(token); }
        Event* event;
    };
    Connection connection(Token token) {
        if (!slot_) slot_ = std::make_shared<Slot>(this);
        return Connection(slot_, token);
    }

    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    Token nextToken_ = 1;
    std::shared_ptr<Slot> slot_;
};

} // namespace engine
