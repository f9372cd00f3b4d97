#include "scenes/TipScene.h"

#include "core/TipTool.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

using namespace engine;

void TipScene::registerWith(Engine& engine) {
    engine.registerTemplate(tipToolPath, buildTipTool);
    engine.registerTemplate(tipPath, buildTip);
}

Node* TipScene::buildTipTool(Node* parent) {
    Node* root = Node::createUi("TipTool", parent);
    root->setLayer(LayerMask::nameToLayer("UI"));
    auto* canvas = root->addComponent<Canvas>();
    canvas->sortingOrder = overlaySortingOrder;
    canvas->layout();
    root->addComponent<TipTool>()->tipTemplate = tipPath;
    return root;
}

Node* TipScene::buildTip(Node* parent) {
    // Between a panel's fields and its button when shown at a panel's centre; wide enough for a sentence.
    Node* tip = Node::createUi("Tip", parent, {1200, 120});
    tip->setLayer(LayerMask::nameToLayer("UI"));
    tip->setAnchoredPosition({0, -10});
    Node* labelNode = Node::createUi("TipText", tip, {1200, 120});
    labelNode->setLayer(tip->layer());
    auto* label = labelNode->addComponent<Text>();
    label->setFontSize(50);
    label->setBold(true);
    label->setWrap(true);
    label->setAlignment(Text::Align::MiddleCenter);
    // A tip is only read: the touches under it go through.
    label->setRaycastTarget(false);
    tip->setActive(false);
    return tip;
}
