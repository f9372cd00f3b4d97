/*
 * Makes a fresh copy of the template for each tip, fades its label from transparent to endColor
 * and back, then destroys the copy. Copies share no state, so tips may overlap.
 */
#include "core/TipTool.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Text.h"

using namespace engine;

void TipTool::ShowTips(const std::string& content, Color endColor, float time, Node* _parent) {
    if (content.empty()) return;
    Node* tip = Engine::current().instantiate(tipTemplate, _parent ? _parent : &node());
    if (!tip) return;
    tip->setActive(true);
    Node* labelNode = tip->child(0);
    Text* label = labelNode ? labelNode->getComponent<Text>() : nullptr;
    // Only the sequence below destroys the copy, so one without a label must go here.
    if (!label) {
        tip->destroy();
        return;
    }
    Color start = endColor.withAlpha(0);
    label->setText(content);
    label->setColor(start);
    // Each fade takes the full time, so a tip given 0.75 lasts 1.5 in all.
    auto sequence = Tweens::sequence();
    sequence->append(GraphicTweens::color(*label, endColor, time));
    sequence->append(GraphicTweens::color(*label, start, time));
    // Handles, because either node may be destroyed before the sequence ends.
    sequence->onComplete([hl = Handle<Node>(labelNode), ht = Handle<Node>(tip)] {
        if (hl) hl->setActive(false);
        if (ht) ht->destroy();
    });
}

void TipTool::update() {
    // Development shortcut.
    if (Input::getKeyDown("K")) ShowTips("偶就喀什的", Color::rgba8(255, 255, 255, 255), 0.75f, nullptr);
}
