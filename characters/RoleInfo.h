#pragma once
#include <cstdint>
#include <string>

// A character the registry can create: its id and the template path of its node.
struct RoleInfo {
    int32_t roleID = 0;
    std::string obj;
};
