/*
 * Holds one process-wide table of 32 layer names, filled with the built-in ones on first use and
 * shared by lookups and renames. Masks are computed from the names current at the call, so a later
 * rename does not alter them.
 */
#include "platform/physics/LayerMask.h"

#include "platform/core/Log.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> table = [] {
        std::array<std::string, 32> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        t[8] = "ground";
        t[9] = "mainscene";
        return t;
    }();
    return table;
}
} // namespace

int LayerMask::nameToLayer(std::string_view name) {
    auto& t = names();
    // Unnamed slots never match, and the lowest number wins when two layers share a name.
    for (size_t i = 0; i < t.size(); ++i)
        if (!t[i].empty() && t[i] == name) return int(i);
    Log::warning("PHYSICS",
                 "no layer named \"" + std::string(name) + "\"; name it with LayerMask::setLayerName");
    return -1;
}

std::string LayerMask::layerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return names()[size_t(layer)];
}

void LayerMask::setLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        Log::warning("PHYSICS", "layer " + std::to_string(layer) + " is outside 0..31; not named");
        return;
    }
    names()[size_t(layer)] = std::move(name);
}

// With the built-in names, "Water" and "UI" give 16 | 32 = 48.
unsigned LayerMask::getMask(std::initializer_list<std::string_view> layerNames) {
    unsigned mask = 0;
    for (auto n : layerNames)
        if (int l = nameToLayer(n); l >= 0) mask |= 1u << unsigned(l);
    return mask;
}

} // namespace engine
