#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class Object;

// Shared by an object and every handle to it; cleared when the object dies.
struct ObjectAnchor {
    Object* object = nullptr;
};

// Base of nodes and components: identity, and the anchor that weak handles watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t instanceId() const { return id_; }
    const std::shared_ptr<ObjectAnchor>& anchor() const { return anchor_; }
    // True from destroy() until the object is freed at the end of the frame.
    bool isPendingDestroy() const { return pendingDestroy_; }

private:
    friend class Engine;
    void markPendingDestroy() { pendingDestroy_ = true; }

    std::shared_ptr<ObjectAnchor> anchor_;
    uint64_t id_;
    bool pendingDestroy_ = false;
};

// Weak reference to a node or component: reads null once the object is gone.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : anchor_(object ? object->anchor() : nullptr), object_(object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const { return anchor_ && anchor_->object ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        anchor_.reset();
        object_ = nullptr;
    }

private:
    std::shared_ptr<ObjectAnchor> anchor_;
    T* object_ = nullptr;
};

} // namespace engine
