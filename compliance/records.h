#pragma once
#include <string>

// The checked person in a verification reply.
struct records {
    int valid = 0; // 1 when the name and the ID number matched
    std::string birthday;
    int adult = -1;
};
