#pragma once
#include "monetisation/EventChannel.h"

#include <map>
#include <optional>
#include <string>

// The milestone rules of one application, per channel, with the reporting window.
class EventPackage {
public:
    int id = 0;
    std::string packageName;
    int eventHourTime = 0;
    std::map<std::string, EventChannel> eventChannels;
    std::optional<std::string> currentChannel; // none: "default"

    // The chosen channel, else "default"; null when the package has neither.
    const EventChannel* getCurChannel() const;
    // Chooses that channel when the package has it.
    void setCurchannel(const std::string& name);
};
