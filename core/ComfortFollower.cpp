/*
 * Subscribes to the comfort switches once, at the first enable, and stays subscribed while
 * disabled.
 */
#include "core/ComfortFollower.h"

#include "core/ComfortSettings.h"

void ComfortFollower::onEnable() {
    if (!listening_) {
        ComfortSettings::changed.add(this, &ComfortFollower::changed);
        listening_ = true;
    }
    follow();
}

void ComfortFollower::onDestroy() {
    // The event holds a pointer to this component, so it must be removed before the component
    // goes.
    ComfortSettings::changed.remove(this, &ComfortFollower::changed);
}
