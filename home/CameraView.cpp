/*
 * Stretches the node to the home camera's view on every update: the view is twice orthographicSize
 * high, so size 10 at a ratio of 0.5 gives scale 10 by 20.
 */
#include "home/CameraView.h"

#include "characters/BaseTools.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/ui/Camera.h"

void CameraView::start() {
    coefficient = float(engine::Screen::width()) / float(engine::Screen::height());
}

void CameraView::update() {
    BaseTools* tools = BaseTools::Instance();
    engine::Camera* cam = tools ? tools->MainSceneCamera.get() : nullptr;
    if (!cam) return;
    float size = cam->orthographicSize;
    node().setLocalScale({2 * size * coefficient, 2 * size, 1});
}
