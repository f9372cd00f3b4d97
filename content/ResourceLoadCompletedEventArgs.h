#pragma once
#include "platform/net/BodyExcerpt.h"

#include <string>

// For a text, the text itself; for a package, texture or clip, the loaded object's name.
struct ResourceLoadCompletedEventArgs {
    std::string ResourceName;

    // ResourceName as a log line takes it: a text of megabytes becomes its start and its size.
    std::string loggable() const { return engine::BodyExcerpt::of(ResourceName); }
};
