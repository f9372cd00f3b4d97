/*
 * When the primary pointer goes down, turns the press into a world point through the main scene
 * camera and places a new burst there.
 */
#include "level/ClickParticle.h"

#include "characters/BaseTools.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/ui/Camera.h"

using namespace engine;

void ClickParticle::update() {
    if (!needShow || !Input::primaryPointerDownThisFrame()) return;
    BaseTools* tools = BaseTools::Instance();
    Camera* cam = tools ? tools->MainSceneCamera.get() : nullptr;
    if (!cam) return;
    Vec2 p = Input::primaryPointerPosition();
    Vec3 world = cam->screenToWorldPoint({p.x, p.y, 10});
    // Keeps the burst on the z = 0 plane whatever depth the conversion gave.
    world.z = 0;
    if (Node* burst = Engine::current().instantiate(particleTemplate, nullptr)) burst->setPosition(world);
}
