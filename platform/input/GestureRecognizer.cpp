/*
 * Turns pointer events into a touch list and a gesture state that subclasses drive through hooks.
 * In a frame, beginFrame readies a finished gesture, the pointer calls update the touches before
 * calling a hook, and endFrame refreshes the centroid before frameUpdate. Enabling registers the
 * gesture with Input and disabling removes it and clears its state.
 */
#include "platform/input/GestureRecognizer.h"

#include "platform/core/Node.h"

#include <algorithm>

namespace engine {

// A pointer off the UI is always accepted. One over the UI must hit view or a node below it, and
// no handler may have claimed it.
bool GestureRecognizer::accepts(const Input::Pointer& pointer) const {
    if (!pointer.overUi) return true;
    Node* v = view.get();
    Node* hit = pointer.uiHit.get();
    return v && hit && !pointer.claimedByHandler && (hit == v || hit->isChildOf(v));
}

void GestureRecognizer::beginFrame() {
    // The finished state lasts until this call, so code polling state() can see the outcome before
    // it is cleared. Unless the subclass allows otherwise, a finger still down keeps it finished.
    bool finished = state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed;
    if (finished && (touches_.empty() || resetsWithTouchesDown())) {
        state_ = State::Possible;
        reset();
    }
}

void GestureRecognizer::pointerBegan(const Input::Pointer& pointer) {
    if (owns(pointer.id)) return;
    touches_.push_back({pointer.id, pointer.position, pointer.position});
    screenPosition_ = centroid();
    touchBegan(touches_.back());
}

void GestureRecognizer::pointerMoved(const Input::Pointer& pointer) {
    for (auto& t : touches_)
        if (t.id == pointer.id) {
            t.position = pointer.position;
            touchMoved(t);
            return;
        }
}

void GestureRecognizer::pointerEnded(const Input::Pointer& pointer) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == pointer.id; });
    if (it == touches_.end()) return;
    // Copied because erase invalidates the iterator, while the hook still needs the touch with its
    // final position.
    Touch ended = *it;
    ended.position = pointer.position;
    touches_.erase(it);
    // centroid() has nothing to average once the list is empty, so the last finger's release point
    // is stored here.
    if (touches_.empty()) screenPosition_ = ended.position;
    touchEnded(ended);
}

void GestureRecognizer::pointerCancelled(const Input::Pointer& pointer) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == pointer.id; });
    if (it == touches_.end()) return;
    touches_.erase(it);
    // A gesture still Possible is cancelled too, while one already finished keeps its outcome.
    if (state_ != State::Cancelled && state_ != State::Failed && state_ != State::Ended)
        setState(State::Cancelled);
}

void GestureRecognizer::endFrame() {
    if (!touches_.empty()) screenPosition_ = centroid();
    frameUpdate();
}

void GestureRecognizer::setState(State s) {
    // Setting the same state again raises nothing, except Changed, which reports each further
    // movement.
    if (s == state_ && s != State::Changed) return;
    state_ = s;
    onStateChanged.raise(*this);
}

Vec2 GestureRecognizer::centroid() const {
    if (touches_.empty()) return screenPosition_;
    Vec2 sum;
    for (const auto& t : touches_)
        sum += t.position;
    // Touches at (0, 0) and (10, 20) give (5, 10); the empty case returned above, so this never
    // divides by zero.
    return sum / float(touches_.size());
}

bool GestureRecognizer::owns(int id) const {
    return std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
}

void GestureRecognizer::onEnable() {
    Input::addRecognizer(*this);
}

void GestureRecognizer::onDisable() {
    Input::removeRecognizer(*this);
    // Silent: a gesture switched off (or torn down with its scene) calls nobody back.
    touches_.clear();
    state_ = State::Possible;
    reset();
}

} // namespace engine
