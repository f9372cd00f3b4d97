#pragma once
#include "home/ItemData.h"

#include <cstdint>
#include <string>
#include <vector>

// One row of a choice list: its cells and the row template that draws them.
struct lineData {
    std::vector<ItemData> datas;
    int32_t PerRowCount = 0;
    std::string lineName;
    int32_t lineType = 0;
};
