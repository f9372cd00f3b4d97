#pragma once
#include "platform/ui/HoleOverlay.h"

// The picture type of the spotlight's darkening: it draws everywhere except inside its hole, the way
// a stencil test "not equal" leaves out what a masking shape has marked.
class SearchLight : public engine::HoleOverlay {};
