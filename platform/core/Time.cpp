/*
 * Forwards each query to the current engine and keeps no clock of its own, so the values change
 * only as that engine's do.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace engine {

double Time::time() {
    return Engine::current().time();
}
float Time::deltaTime() {
    return Engine::current().deltaTime();
}
float Time::fixedDeltaTime() {
    return Engine::current().fixedDeltaTime();
}
long long Time::frameCount() {
    return Engine::current().frameCount();
}
bool Time::inFixedStep() {
    return Engine::current().inFixedStep();
}

} // namespace engine
