#pragma once
#include "content/InterCdPpentimeSwitch.h"

#include <string>

// One parsed compliance document.
struct ConfigItem {
    // The raw text of "fcm_switch".
    std::string fcm_system_switch;
    InterCdPpentimeSwitch interCdPpentimeSwitch;
};
