/*
 * Adds a short shrink to the press of a Button and undoes it on release. Two press times decide
 * whether a press is animated: the first after a reset always is, and a later one is measured
 * against that first time.
 */
#include "core/AnimationButton.h"

#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"

#include <chrono>

using namespace engine;

namespace {

bool isUnset(Clock::TimePoint t) {
    return t == Clock::TimePoint{};
}

// The seconds component (-59..59) of a span, as a calendar span reports it.
long long secondsComponent(Clock::TimePoint::duration span) {
    // The remainder drops whole minutes: 75 s gives 15, and 0.4 s gives 0.
    return std::chrono::duration_cast<std::chrono::seconds>(span).count() % 60;
}

void scaleXY(Node& n, float to) {
    // join() runs the y scale alongside the x scale, so both take the same 0.05 s.
    auto sequence = Tweens::sequence();
    sequence->append(Tweens::scaleX(n, to, 0.05f));
    sequence->join(Tweens::scaleY(n, to, 0.05f));
}

} // namespace

void AnimationButton::onPointerDown(const PointerEvent& e) {
    Button::onPointerDown(e);
    auto now = Clock::now();
    Clock::TimePoint::duration span{};
    if (isUnset(m_FirstTime)) {
        m_FirstTime = now;
        span = m_SecondTime - now;
    } else {
        m_SecondTime = now;
        span = now - m_FirstTime;
    }
    // With the first press at 10.0 s, one at 11.5 s gives 1 and shrinks; one at 10.4 s gives 0, so
    // it isn't animated and clears both times.
    if (secondsComponent(span) > 0 || isUnset(m_SecondTime)) {
        target = e.hit;
        if (Node* t = target.get()) scaleXY(*t, 0.85f);
    } else {
        ResetTime();
    }
}

void AnimationButton::onPointerUp(const PointerEvent& e) {
    Button::onPointerUp(e);
    if (Node* t = target.get()) scaleXY(*t, 1.0f);
}

void AnimationButton::onPointerExit(const PointerEvent& e) {
    Button::onPointerExit(e);
}

void AnimationButton::ResetTime() {
    m_FirstTime = {};
    m_SecondTime = {};
}
