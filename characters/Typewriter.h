#pragma once
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <string>

namespace engine {
class Text;
}

// Types a text into a label, whole characters at a time.
class Typewriter {
public:
    // Shows charactersPerFrame more code points of text each frame (the first ones at once) until it
    // all shows; a label that is gone ends the typing.
    static engine::Routine type(engine::Handle<engine::Text> label, std::string text, int charactersPerFrame);
};
