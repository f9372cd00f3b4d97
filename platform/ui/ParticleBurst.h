#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>
#include <vector>

namespace engine {

class Sprite;

// A one-shot burst of particles from the node's position (collect, click, star trail effects). The
// node may be a UI node (units of its canvas) or a world node (world units). Particles move in the
// node's parent space, so a burst stays where it was made.
class ParticleBurst : public Component {
public:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, rotation = 0, spin = 0;
    };

    std::shared_ptr<Sprite> sprite; // null: a soft round dot
    int count = 16;
    float speedMin = 100, speedMax = 300;         // units per second
    float lifetimeMin = 0.4f, lifetimeMax = 0.8f; // seconds
    float startSize = 24, endSize = 4;            // units
    float spreadDegrees = 360;                    // around directionDegrees
    float directionDegrees = 90;
    float gravity = 0; // units per second squared, downwards
    Color startColor = Color::white();
    Color endColor = Color::white().withAlpha(0);
    bool destroyWhenDone = true;

    // Emits again (start does it once).
    void emit();
    const std::vector<Particle>& particles() const { return particles_; }
    bool isDone() const { return emitted_ && particles_.empty(); }

protected:
    void start() override;
    void update() override;

private:
    std::vector<Particle> particles_;
    bool emitted_ = false;
};

} // namespace engine
