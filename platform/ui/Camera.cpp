/*
 * Maps between world units and screen pixels for an orthographic view and keeps track of the
 * enabled cameras. Enabling a camera adds it to one shared list and disabling removes it; all()
 * and main() read that list. Both point conversions centre on the node's position and use
 * pixelsPerUnit(), so each inverts the other.
 */
#include "platform/ui/Camera.h"

#include "platform/core/Node.h"
#include "platform/core/Screen.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Camera*>& registry() {
    static std::vector<Camera*> cams;
    return cams;
}
} // namespace

void Camera::onEnable() {
    registry().push_back(this);
}
void Camera::onDisable() {
    std::erase(registry(), this);
}

float Camera::pixelsPerUnit() const {
    // The floor keeps the division finite for a zero or negative size. Size 5 on a 1000 pixel high
    // screen gives 1000 / 10 = 100.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return float(Screen::height()) / (2.0f * size);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 c = node().position();
    float ppu = pixelsPerUnit();
    return {(world.x - c.x) * ppu + float(Screen::width()) / 2,
            (world.y - c.y) * ppu + float(Screen::height()) / 2, world.z - c.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec3 c = node().position();
    float ppu = pixelsPerUnit();
    return {(screen.x - float(Screen::width()) / 2) / ppu + c.x,
            (screen.y - float(Screen::height()) / 2) / ppu + c.y, c.z + screen.z};
}

Rect Camera::viewRect() const {
    Vec3 c = node().position();
    float h = orthographicSize * 2;
    float w = h * float(Screen::width()) / float(Screen::height());
    return {c.x - w / 2, c.y - h / 2, w, h};
}

std::vector<Camera*> Camera::all() {
    // Sorts a copy, so the registry stays in enable order, which main() falls back on and which
    // settles equal depths here.
    auto cams = registry();
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}

Camera* Camera::main() {
    for (Camera* c : registry())
        if (c->isMain) return c;
    return registry().empty() ? nullptr : registry().front();
}

} // namespace engine
