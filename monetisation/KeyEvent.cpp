/*
 * Tests a counter value against one rule and sends the analytics event for a rule that was met;
 * the caller decides when to do either.
 */
#include "monetisation/KeyEvent.h"

#include "core/Analytics.h"
#include "platform/core/Log.h"

bool KeyEvent::KeyEventsJudge(float checknum) const {
    const float t = eventnum;
    // Exact float equality: with a threshold of 3, a value of 3 passes and 3.5 does not.
    if (eventoperators == "=") return checknum == t;
    if (eventoperators == ">") return checknum > t;
    if (eventoperators == "<") return checknum < t;
    if (eventoperators == ">=") return checknum >= t;
    if (eventoperators == "<=") return checknum <= t;
    engine::Log::warning("KeyEventMgr", "[KeyEvents]:出现未知运算符，请检查配表");
    return false;
}

void KeyEvent::BaseEventTrigger() const {
    OrbSDK::PropertyMap properties;
    // The event carries the rule itself, not the value that met it.
    properties["event_name"] = eventname;
    properties["event_operators"] = eventoperators;
    properties["event_num"] = eventnum;
    OrbSDK::Analytics::SetThinkTrackEvent("BaseEventTrigger", &properties);
}
