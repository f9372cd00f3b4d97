#pragma once
#include <string>
#include <vector>

// One furniture record of the replacement configuration: the furniture (its default name, or a part of
// it) and its looks in display order.
struct ReplaceItemData {
    std::string name;
    std::vector<std::string> replaceItemName;
};
