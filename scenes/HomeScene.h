#pragma once

namespace engine {
class Engine;
class Scene;
} // namespace engine

// The home scene ("home"): the home camera on the layer "mainscene" with its pan and pinch-zoom
// controllers and ray caster, the tutorial camera, the UI canvas "Canvas" with the tip node, the UI
// input system, the scene tools, the camera view, the house (CreateHomeScene, its furniture made from
// the template "Home/Furniture"), the characters with their action data and walkable area, and the
// click particles. It stays loaded for the whole run; the level
// scene loads over it.
class HomeScene {
public:
    static constexpr const char* name = "home";
    static void registerWith(engine::Engine& engine);
    static void build(engine::Scene& scene);
};
