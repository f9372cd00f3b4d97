#pragma once
#include "Context.h"

namespace artgen {

// The story window's portraits: each home character in its idle pose, drawn large from its own rig
// (so it always matches the character in the house), cut off below the hips where the text panel
// covers it.
class PortraitBuilder {
public:
    explicit PortraitBuilder(const Context& context) : ctx(context) {}
    // Writes packaged/UI/Story/portrait_<name>.png for every character.
    void build();

private:
    const Context& ctx;
};

} // namespace artgen
