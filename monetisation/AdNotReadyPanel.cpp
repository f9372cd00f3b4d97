/*
 * Pops a notice window in through Init and out again on OK, destroying its node once the closing
 * animation ends.
 */
#include "monetisation/AdNotReadyPanel.h"

#include "core/SAUtil.h"

#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

using namespace engine;

void AdNotReadyPanel::Init(Camera* homeCamera) {
    if (Canvas* c = canvas.get()) {
        if (homeCamera) {
            c->mode = Canvas::Mode::Camera;
            c->camera = homeCamera;
        }
        c->layout();
    }
    node().setActive(true);
    SAUtil::WindowScaleShow(moveParent.get(), showSeconds, nullptr);
}

void AdNotReadyPanel::start() {
    if (Button* ok = okButton.get()) keepConnection(ok->onClick.connect(this, &AdNotReadyPanel::OnClickOk));
}

void AdNotReadyPanel::OnClickOk() {
    // Further clicks during the closing animation do nothing.
    if (closing_) return;
    closing_ = true;
    // A handle, because the node may be gone before the animation ends.
    Handle<Node> window(&node());
    SAUtil::HideWindowScale(moveParent.get(), hideSeconds, [window] {
        if (Node* n = window.get()) n->destroy();
    });
    // Without moveParent there is nothing to animate, so the window goes at once.
    if (!moveParent) node().destroy();
}
