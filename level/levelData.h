#pragma once
#include <string>

// One catalogue entry: the level's name, which is also its asset package's name and the folder and
// file name of its level file inside the package.
struct levelData {
    std::string name;
};
