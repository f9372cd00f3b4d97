#pragma once
#include "monetisation/KeyEvent.h"

#include <map>
#include <string>

// The rules of one distribution channel, by counter name.
class EventChannel {
public:
    std::string name;
    std::map<std::string, KeyEvent> events;
};
