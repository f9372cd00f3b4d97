#pragma once
#include <string>

// For a text, the text itself; for a package, texture or clip, the loaded object's name.
struct ResourceLoadCompletedEventArgs {
    std::string ResourceName;
};
