#pragma once
#include <cstdint>
#include <string>

// One cell of a choice list: a look of the selected furniture.
struct ItemData {
    int32_t id = 0; // the look's position in its record
    std::string imageName;
    std::string name;
    int32_t type = 0; // 1 for a look
    int32_t dataGroupIndex = 0;
};
