#pragma once
#include <string>

// The game's state as one canonical text and its hash, so that a scripted run can be compared with a
// checked-in value: a change that alters what the game does shows as a different hash, and the text
// says where. Stable across machines and compilers: names, active flags and shown texts as they are,
// positions rounded to a tenth of a unit (none for a node a tween is moving), settings in key order
// with floats rounded to thousandths; no addresses, no wall-clock dates.
class StateHash {
public:
    // Every scene's node tree, one node a line indented by depth, then every stored setting.
    static std::string describe();
    // 64-bit FNV-1a of the text, 16 lower-case hexadecimal digits.
    static std::string of(const std::string& text);
};
