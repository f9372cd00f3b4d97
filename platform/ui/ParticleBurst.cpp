/*
 * Emits a batch of randomised particles and moves them each frame until their lifetimes run out.
 * start() emits unless emit() was called before it; update() ages, moves and erases particles,
 * then destroys the node once none are left, if destroyWhenDone is set.
 */
#include "platform/ui/ParticleBurst.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

#include <cmath>

namespace engine {

void ParticleBurst::start() {
    if (!emitted_) emit();
}

void ParticleBurst::emit() {
    emitted_ = true;
    Random& rng = Engine::current().random();
    Vec2 origin = node().localPosition().xy();
    for (int i = 0; i < count; ++i) {
        // A spread of 360 around 90 degrees picks from -90 to 270, the full circle.
        float angle =
            (directionDegrees + rng.range(-spreadDegrees / 2, spreadDegrees / 2)) * math::pi / 180.0f;
        float speed = rng.range(speedMin, speedMax);
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.lifetime = rng.range(lifetimeMin, lifetimeMax);
        p.rotation = rng.range(0.0f, 360.0f);
        p.spin = rng.range(-180.0f, 180.0f);
        particles_.push_back(p);
    }
}

void ParticleBurst::update() {
    float dt = Time::deltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already acts in a particle's first step.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (isDone() && destroyWhenDone) node().destroy();
}

} // namespace engine
