#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

// Base of single-instance scene components: the instance created last becomes T's Instance.
template <class T>
class YaSingleMono : public engine::Component {
public:
    // The live instance, or null.
    static T* Instance() { return instance_.get(); }

protected:
    // Creation. A subclass that overrides it calls this first.
    void awake() override { instance_ = static_cast<T*>(this); }

private:
    static inline engine::Handle<T> instance_;
};
