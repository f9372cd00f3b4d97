#pragma once
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

// What a connection points back to: the event that holds its handler.
class ConnectionSlot {
public:
    virtual ~ConnectionSlot() = default;
    virtual void disconnect(uint64_t token) = 0;
};

// One handler's place in an event, ended with this object: destroying it (or disconnect()) removes
// the handler; an event that is gone first leaves nothing to remove. Move-only; an empty one
// (default, moved from) is connected to nothing.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<ConnectionSlot> slot, uint64_t token) : slot_(std::move(slot)), token_(token) {}
    Connection(Connection&& o) noexcept : slot_(std::move(o.slot_)), token_(std::exchange(o.token_, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            slot_ = std::move(o.slot_);
            token_ = std::exchange(o.token_, 0);
        }
        return *this;
    }
    ~Connection() { disconnect(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void disconnect() {
        if (auto slot = slot_.lock()) slot->disconnect(token_);
        slot_.reset();
        token_ = 0;
    }
    // True while the handler is in its event.
    bool connected() const { return token_ != 0 && !slot_.expired(); }

private:
    std::weak_ptr<ConnectionSlot> slot_;
    uint64_t token_ = 0;
};

} // namespace engine
