/*
 * Packs game calls into property maps and hands them to Analytics by four routes: tracked events,
 * user add, user set and user set-once. Numeric user properties pass through one(), which picks
 * their integer or floating form. The maps built here are locals passed by address, so each lives
 * only until its call returns.
 */
#include "core/TGAEvent.h"

#include <cmath>

using OrbSDK::Analytics;
using OrbSDK::PropertyMap;

namespace {
// Whole numbers travel as integers.
PropertyMap one(const std::string& key, double value) {
    PropertyMap m = PropertyMap::object();
    // The bound keeps the cast in range. 3.0 is stored as the integer 3, while 2.5 and 3e9 stay
    // doubles. NaN fails the equality and infinity the bound, so neither reaches the cast.
    if (std::floor(value) == value && std::fabs(value) < 2e9) {
        m[key] = static_cast<long long>(value);
    } else {
        m[key] = value;
    }
    return m;
}
} // namespace

void TGAEvent::TrackEvent(const std::string& eventName, const PropertyMap* events) {
    Analytics::SetThinkTrackEvent(eventName, events);
}

void TGAEvent::TrackGuide(int step) {
    PropertyMap m = PropertyMap::object();
    m["step"] = step;
    Analytics::SetThinkTrackEvent("guide_finish", &m);
}

void TGAEvent::TrackUserCumulativeProperty(const std::string& propertyName, double cumulativeNum) {
    PropertyMap m = one(propertyName, cumulativeNum);
    Analytics::SetThinkUserAdd(&m);
}

void TGAEvent::TrackUserUpdateProperty(const std::string& propertyName, double latestNum) {
    PropertyMap m = one(propertyName, latestNum);
    Analytics::SetThinkUser(&m);
}

void TGAEvent::TrackUserUpdateProperty(const std::string& propertyName, const std::string& latestValue) {
    PropertyMap m = PropertyMap::object();
    m[propertyName] = latestValue;
    Analytics::SetThinkUser(&m);
}

void TGAEvent::TrackUserOnceProperty(const std::string& eventName, const std::string& eventProperty) {
    PropertyMap m = PropertyMap::object();
    m[eventName] = eventProperty;
    Analytics::SetThinkUserOnce(&m);
}
