#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

#include <vector>

namespace engine {

// Base of the gestures. Input feeds a recogniser the pointers it may see (see Input) while it is
// enabled on an active node: began, moved, ended and cancelled touches as they happen, then one
// update per frame, in which continuous gestures report Changed with this frame's movement.
// States: Possible -> Began -> Changed... -> Ended (Recognized) or Cancelled; a gesture that cannot
// happen goes Failed. Every transition (and every Changed) raises onStateChanged; Ended, Cancelled and
// Failed return silently to Possible at the next frame once the gesture may start again. A cancelled
// touch (focus lost) cancels the gesture that owned it; disabling a gesture drops its touches
// silently. Distances are centimetres of screen
// (Input::pixelsPerCentimetre), positions and deltas screen pixels.
class GestureRecognizer : public Component {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    static constexpr State Recognized = State::Ended;

    struct Touch {
        int id = 0;
        Vec2 position;
        Vec2 startPosition;
    };

    Event<GestureRecognizer&> onStateChanged;
    // A UI subtree whose graphics do not hide touches from this gesture (handlers still do).
    Handle<Node> view;

    State state() const { return state_; }
    bool isActive() const { return state_ == State::Began || state_ == State::Changed; }
    // Centroid of the current touches; where the gesture ended once they are gone.
    Vec2 screenPosition() const { return screenPosition_; }
    const std::vector<Touch>& touches() const { return touches_; }

    // Whether Input offers this pointer to the gesture.
    bool accepts(const Input::Pointer& pointer) const;

    // Input's calls.
    void beginFrame();
    void pointerBegan(const Input::Pointer& pointer);
    void pointerMoved(const Input::Pointer& pointer);
    void pointerEnded(const Input::Pointer& pointer);
    void pointerCancelled(const Input::Pointer& pointer);
    void endFrame();

protected:
    // Hooks; the touch list is already updated (an ended touch is gone from it).
    virtual void touchBegan(const Touch&) {}
    virtual void touchMoved(const Touch&) {}
    virtual void touchEnded(const Touch&) {}
    virtual void frameUpdate() {}
    // Whether a finished gesture may go back to Possible while touches are still down.
    virtual bool resetsWithTouchesDown() const { return false; }
    virtual void reset() {}

    void setState(State s);
    Vec2 centroid() const;
    bool owns(int id) const;

    void onEnable() override;
    void onDisable() override;

    std::vector<Touch> touches_;
    Vec2 screenPosition_;

private:
    State state_ = State::Possible;
};

} // namespace engine
