#pragma once
#include <string>

// One entry of the language table: a key and its text.
struct LocalizedItemData {
    std::string id;
    std::string content;
};
