#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

// Which of two live instances is T's Instance.
enum class SingletonPolicy {
    LastTakesOver, // each new instance replaces the one before (a reloaded scene's own)
    FirstKeeps,    // a later one stays out (a kept-across-loads manager and its reloaded copies)
};

// When an instance claims the place: in awake (at once when its node is first active) or in start (before
// its first update, so a component awake in the same frame still sees the previous instance).
enum class SingletonClaim { AtAwake, AtStart };

// Base of single-instance scene components. The instance reads null once it is destroyed (it gives the
// place up in onDestroy). A subclass that overrides awake, start or onDestroy calls this base's first (for
// onDestroy: where it lets go); isInstance() then tells whether the claim took, e.g. for a FirstKeeps
// duplicate that removes itself.
template <class T, SingletonPolicy Policy = SingletonPolicy::LastTakesOver,
          SingletonClaim Claim = SingletonClaim::AtAwake>
class YaSingleMono : public engine::Component {
public:
    // The live instance, or null.
    static T* Instance() { return instance_.get(); }
    // Forgets the instance, so the next one to claim takes the place whatever the policy (tests).
    static void resetForTests() { instance_.reset(); }

protected:
    void awake() override {
        if constexpr (Claim == SingletonClaim::AtAwake) claim();
    }
    void start() override {
        if constexpr (Claim == SingletonClaim::AtStart) claim();
    }
    void onDestroy() override {
        if (isInstance()) instance_.reset();
    }
    bool isInstance() const { return instance_.get() == this; }

private:
    void claim() {
        if (Policy == SingletonPolicy::LastTakesOver || !instance_) instance_ = static_cast<T*>(this);
    }

    static inline engine::Handle<T> instance_;
};
