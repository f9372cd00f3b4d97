#pragma once
#include "core/YaSingleMono.h"

namespace engine {
class Node;
}

// The root object of the run, made with the first scene: sizes the home camera for the screen,
// survives scene loads, applies the player's comfort switches (at once when one changes) and, when it
// starts, opens the splash screen.
class GameRoot : public YaSingleMono<GameRoot> {
public:
    // A new root on a top-level node of the active scene; it moves itself into the persistent scene.
    static GameRoot* create();

    // The home camera back to the player's saved default view.
    void SetDefaultCamera();
    // Pushes the main menu.
    void BackMainScene();

protected:
    void awake() override;
    void start() override;
    void update() override;
};
