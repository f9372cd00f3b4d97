#pragma once
#include "platform/core/Routine.h"

namespace engine {
class Engine;
class Node;
class Scene;
} // namespace engine

// The level scene ("gameScene"), loaded over the home: the level canvas drawn through the home
// camera with the map's touch area and map root, the top bar with the progress bar, the item bar,
// the download progress, the focus overlay and the scan bar; the session node with the session and
// the map camera control; and the templates of a hidden item, an item-bar slot, a wrong-tap mark and
// the collect burst.
class LevelScene {
public:
    static constexpr const char* name = "gameScene";
    static constexpr const char* chipTemplate = "Game/Chip";
    static constexpr const char* bottomChipTemplate = "Game/BottomChip";
    static constexpr const char* errorTemplate = "Game/ErrorMark";
    static constexpr const char* collectParticleTemplate = "Effects/CollectParticle";

    static void registerWith(engine::Engine& engine);
    static void build(engine::Scene& scene);
    static void registerTemplates(engine::Engine& engine);
    // The default picture of the spotlight's hole.
    static constexpr const char* spotlightHole = "UI/tutor_spot";
    // The spotlight (Focus) stretched over parent: a hole shaped by its picture, the darkening under
    // it, two rings. It never takes touches: a guide shows the way but cannot lock the player in.
    static engine::Node* buildSpotlight(engine::Node* parent);
};
