#include "core/AnimMgr.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/LayerMask.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <string>

using namespace engine;

AnimMgr* AnimMgr::create(Node* parent) {
    Node* node = Node::createUi("AnimMgr", parent);
    node->setLayer(LayerMask::nameToLayer("UI"));
    auto* canvas = node->addComponent<Canvas>();
    canvas->mode = Canvas::Mode::Overlay;
    canvas->sortingOrder = curtainSortingOrder;
    canvas->layout();
    Node* curtain = Node::createUi("switchSceneAnim", node, {1440, 3200});
    // Drawn for a screen designHeight tall: on a taller one it grows, so that open it is wholly above
    // and beside the screen and closed its halves still reach the bottom edge.
    const float grow = std::max(1.0f, node->size().y / designHeight);
    curtain->setLocalScale({grow, grow, 1});
    auto* skeleton = curtain->addComponent<SkeletonGraphic>();
    skeleton->initialize(curtainPath);
    curtain->setActive(false);
    auto* mgr = node->addComponent<AnimMgr>();
    mgr->switchSceneAnim = skeleton;
    // Open, the curtain is hidden: nothing of it is left over the screen.
    Handle<Node> shown(curtain);
    mgr->keepConnection(skeleton->state().onComplete.connect([shown](const TrackEntry& entry) {
        if (shown && entry.animationName == "dakai") shown->setActive(false);
    }));
    return mgr;
}

void AnimMgr::PlaySwitchSceneAnimClose() { play("guanbi"); }

void AnimMgr::PlaySwitchSceneAnimOpen() { play("dakai"); }

void AnimMgr::play(const char* animation) {
    SkeletonGraphic* skeleton = switchSceneAnim.get();
    if (!skeleton) {
        Log::warning("AnimMgr", "the curtain is gone; build it with AnimMgr::create");
        return;
    }
    skeleton->node().setActive(true);
    if (!skeleton->isValid()) skeleton->initialize(std::string(skeleton->dataPath));
    skeleton->state().setAnimation(0, animation, false);
}
