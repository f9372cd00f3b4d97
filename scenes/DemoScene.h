#pragma once

namespace engine {
class Engine;
}

// "demo": one scene that shows every drawing feature of the engine (mira --demo).
class DemoScene {
public:
    static constexpr const char* name = "demo";
    static void registerWith(engine::Engine& engine);
};
