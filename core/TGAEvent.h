#pragma once
#include "core/Analytics.h"

#include <string>

// The game's analytics facade: events, guide steps and user properties.
class TGAEvent {
public:
    // A missing map is sent as null.
    static void TrackEvent(const std::string& eventName, const OrbSDK::PropertyMap* events = nullptr);
    static void TrackEvent(const std::string& eventName, const OrbSDK::PropertyMap& events) {
        TrackEvent(eventName, &events);
    }
    static void TrackGuide(int step);
    static void TrackUserCumulativeProperty(const std::string& propertyName, double cumulativeNum);
    static void TrackUserUpdateProperty(const std::string& propertyName, double latestNum);
    static void TrackUserUpdateProperty(const std::string& propertyName, const std::string& latestValue);
    static void TrackUserOnceProperty(const std::string& eventName, const std::string& eventProperty);
};
