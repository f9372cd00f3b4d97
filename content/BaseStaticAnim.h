#pragma once
#include <functional>

namespace engine {
class Node;
}

// Small shared animations: the furniture jelly bounce and the button click.
class BaseStaticAnim {
public:
    using Callback = std::function<void()>;
    // Two 0.2 s steps: up 0.2 with a squash, then back to _initPos and scale 1.
    static void FurnitureJelly(engine::Node* target, float _initPos, Callback Complete);
    // The click sound when sounds are on, then Complete at once; target is not animated.
    static void ButtonShiny(engine::Node* target, const Callback& Complete);
    static void FurnitureShiny() {}
};
