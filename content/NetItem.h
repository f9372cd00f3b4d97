#pragma once
#include <string>

// One member of the A/B test file: its name and its value as text.
struct NetItem {
    std::string itemKey;
    std::string itemValue;
};
