#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Named layers: a node's layer is a number 0..31, a mask holds one bit per layer (1 << layer).
// Built in: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5, "ground" 8,
// "mainscene" 9.
class LayerMask {
public:
    static constexpr unsigned everything = ~0u;

    // The layer of that name, or -1 (with a log line) when no layer has it.
    static int nameToLayer(std::string_view name);
    // Empty text for an unnamed layer.
    static std::string layerToName(int layer);
    // Names a layer 0..31 (replacing its old name).
    static void setLayerName(int layer, std::string name);
    // Mask of the named layers; unknown names add nothing.
    static unsigned getMask(std::initializer_list<std::string_view> names);
    static bool contains(unsigned mask, int layer) {
        return layer >= 0 && layer < 32 && (mask & (1u << unsigned(layer)));
    }
};

} // namespace engine
