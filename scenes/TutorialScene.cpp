/*
 * Builds the guide's node tree and registers it under one path. The manager node carries TutorMgr,
 * and an overlay canvas under it holds the spotlight, the arrow, the dialogue and the long-press
 * hand. The parts are made first and then handed to TutorMgr, which holds the nodes from there on.
 * The spotlight and its hole picture come from LevelScene, so both places share one look.
 */
#include "scenes/TutorialScene.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/Text.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneParts.h"
#include "tutorial/Focus.h"
#include "tutorial/TutorArrow.h"
#include "tutorial/TutorDIalogue.h"
#include "tutorial/TutorMgr.h"

using namespace engine;

void TutorialScene::registerWith(Engine& engine) {
    engine.registerTemplate(tutorMgrPath, buildTutorMgr);
}

Node* TutorialScene::buildTutorMgr(Node* parent) {
    Node* root = Node::create("TutorMgr", parent);
    // The manager stays active (it publishes itself at start); only the overlay under it hides.
    Node* overlay = Node::createUi("TutorCanvas", root);
    auto* canvas = overlay->addComponent<Canvas>();
    canvas->sortingOrder = overlaySortingOrder;
    canvas->layout();

    Node* focusNode = LevelScene::buildSpotlight(overlay);
    // The manager gets both the node and its Focus, so buildSpotlight has to return the very node
    // the component sits on.
    auto* focus = focusNode->getComponent<Focus>();
    auto defaultHighlight = SpriteCache::load(LevelScene::spotlightHole);

    // The guide's pictures draw over the target but never take its touches (pictures are no touch target).
    Node* arrowNode = Node::createUi("Arrow", overlay, {120, 160});
    auto* arrow = arrowNode->addComponent<TutorArrow>();
    arrow->SelfRect = arrowNode;
    Node* head = Node::createUi("Icon", arrowNode, {120, 160});
    // The picture points down; turned over, it points along the arrow's up axis.
    head->setLocalEulerAngles({0, 0, 180});
    SceneParts::picture(head, "UI/tutor_arrow");
    // Hidden on its own, like the dialogue and the hand, so that showing the overlay does not
    // bring up all three at once.
    arrowNode->setActive(false);

    Node* dialogueNode = Node::createUi("TutorDialogue", overlay, {760, 260});
    SceneParts::picture(dialogueNode, "UI/tutor_dialog");
    auto* dialogue = dialogueNode->addComponent<TutorDIalogue>();
    dialogue->SelfRect = dialogueNode;
    Node* label = Node::createUi("Content", dialogueNode, {680, 200});
    auto* text = label->addComponent<Text>();
    text->setFontSize(40);
    text->setColor(Color::rgba8(70, 50, 40));
    dialogue->content = text;
    dialogueNode->setActive(false);

    Node* hand = Node::createUi("LongPressHand", overlay, {200, 240});
    SceneParts::picture(hand, "UI/tutor_hand");
    hand->setActive(false);

    auto* mgr = root->addComponent<TutorMgr>();
    mgr->parent = overlay;
    mgr->focusObj = focusNode;
    mgr->focus = focus;
    mgr->defalutHighLightSp = std::move(defaultHighlight);
    mgr->Arrow = arrowNode;
    mgr->tutorDialogue = dialogueNode;
    mgr->LongPressHand = hand;
    // Set from the overlay down, after its last child is added; the manager's node above it is not
    // touched.
    overlay->setLayerRecursively(LayerMask::nameToLayer("UI"));
    overlay->setActive(false);
    return root;
}
