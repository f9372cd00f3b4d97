#pragma once
#include "core/YaSingleMono.h"

#include "platform/core/Object.h"

#include <map>
#include <string>

namespace engine {
class Node;
}

// Creates the furniture objects of the home. Here: the registry of the objects by name, which the
// scene tools read.
class CreateHomeScene : public YaSingleMono<CreateHomeScene> {
public:
    // Furniture object name to object, in creation order of insertion; owns nothing.
    std::map<std::string, engine::Handle<engine::Node>> homeObjectDic;
    bool loadFinished = false;
};
