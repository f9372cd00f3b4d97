#include "core/AnimMgr.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/LayerMask.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/tween/MotionPolicy.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {
// The curtain's cloth, as the cover shows it.
constexpr Color coverColor{0.56f, 0.11f, 0.19f, 1};
} // namespace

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
    Node* coverNode = Node::createUi("cover", node);
    coverNode->stretchToParent();
    auto* coverImage = coverNode->addComponent<Image>();
    coverImage->setColor(coverColor.withAlpha(0));
    coverNode->setActive(false);
    auto* mgr = node->addComponent<AnimMgr>();
    mgr->switchSceneAnim = skeleton;
    mgr->cover = coverImage;
    // Open, the curtain is hidden: nothing of it is left over the screen.
    Handle<Node> shown(curtain);
    mgr->keepConnection(skeleton->state().onComplete.connect([shown](const TrackEntry& entry) {
        if (shown && entry.animationName == "dakai") shown->setActive(false);
    }));
    return mgr;
}

void AnimMgr::PlaySwitchSceneAnimClose() {
    if (MotionPolicy::reduced())
        fade(true);
    else
        play("guanbi");
}

void AnimMgr::PlaySwitchSceneAnimOpen() {
    if (MotionPolicy::reduced())
        fade(false);
    else
        play("dakai");
}

void AnimMgr::fade(bool closing) {
    Image* image = cover.get();
    if (!image) return;
    // The halves would slide in over whatever the cover shows: they stay away.
    if (SkeletonGraphic* skeleton = switchSceneAnim.get()) skeleton->node().setActive(false);
    Node& n = image->node();
    n.setActive(true);
    Tweens::kill(*image);
    Handle<Node> shown(&n);
    GraphicTweens::color(*image, coverColor.withAlpha(closing ? 1.0f : 0.0f), fadeSeconds)
        ->onComplete([shown, closing] {
            if (shown && !closing) shown->setActive(false);
        });
}

void AnimMgr::play(const char* animation) {
    if (Node* n = cover ? &cover->node() : nullptr) n->setActive(false);
    SkeletonGraphic* skeleton = switchSceneAnim.get();
    if (!skeleton) {
        Log::warning("AnimMgr", "the curtain is gone; build it with AnimMgr::create");
        return;
    }
    skeleton->node().setActive(true);
    if (!skeleton->isValid()) skeleton->initialize(std::string(skeleton->dataPath));
    skeleton->state().setAnimation(0, animation, false);
}
