#include "core/TipTool.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

using namespace engine;

void TipTool::ShowTips(const std::string& content, Color endColor, float time, Node* _parent) {
    if (content.empty()) return;
    Node* tip = Engine::current().instantiate(tipTemplate, _parent ? _parent : &node());
    if (!tip) return;
    tip->setActive(true);
    Node* labelNode = tip->child(0);
    Text* label = labelNode ? labelNode->getComponent<Text>() : nullptr;
    if (!label) {
        tip->destroy();
        return;
    }
    Color start = endColor.withAlpha(0);
    label->setText(content);
    label->setColor(start);
    Handle<Text> h(label);
    auto get = [h] { return h ? h->color() : Color{}; };
    auto set = [h](Color c) {
        if (h) h->setColor(c);
    };
    auto sequence = Tweens::sequence();
    sequence->append(Tweens::color(*label, get, set, endColor, time));
    sequence->append(Tweens::color(*label, get, set, start, time));
    sequence->onComplete([hl = Handle<Node>(labelNode), ht = Handle<Node>(tip)] {
        if (hl) hl->setActive(false);
        if (ht) ht->destroy();
    });
}

void TipTool::update() {
    // Development shortcut.
    if (Input::getKeyDown("K")) ShowTips("偶就喀什的", Color::rgba8(255, 255, 255, 255), 0.75f, nullptr);
}
