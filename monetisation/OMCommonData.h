#pragma once
#include "platform/core/Clock.h"
#include "platform/core/Component.h"

#include <string>

// Starts the analytics services in their order at launch and reports the first launch, the last
// login and the day-1 retention.
class OMCommonData : public engine::Component {
public:
    static constexpr const char* appTitle = "Mira's home";

    std::string channelName;
    engine::Clock::TimePoint dateTime;

    // The day-1 retention report, once per device.
    void CheckRetention();

protected:
    void start() override;
};
