/*
 * Builds the small UI nodes that screens are put together from: pictures, key-driven labels,
 * buttons and anchored placements. The calls hand back a node or component for further set-up, and
 * button goes through picture with taps on. A label is two nodes, so callers place it through
 * holderOf rather than through the Text they get.
 */
#include "scenes/SceneParts.h"

#include "content/LocalizedText.h"
#include "content/ShowWhenLanguageReady.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/Text.h"

using namespace engine;

Image* SceneParts::picture(Node* n, const char* sprite, bool takesTaps) {
    auto* image = n->addComponent<Image>();
    if (sprite) image->setSprite(SpriteCache::load(sprite));
    image->setRaycastTarget(takesTaps);
    return image;
}

Text* SceneParts::label(Node* parent, const char* name, const char* key, Vec2 size, int fontSize,
                        Color color) {
    Node* holder = Node::createUi(name, parent, size);
    holder->addComponent<ShowWhenLanguageReady>();
    Node* n = Node::createUi("Label", holder, size);
    // Only the inner node is hidden. The holder stays active, as its ShowWhenLanguageReady is what
    // turns this one on.
    n->setActive(false);
    auto* text = n->addComponent<Text>();
    text->setFontSize(fontSize);
    text->setColor(color);
    text->setAlignment(Text::Align::MiddleCenter);
    text->setWrap(true);
    // With a null key no LocalizedText is added and the text is left to the caller.
    if (key) n->addComponent<LocalizedText>()->key = key;
    return text;
}

Node* SceneParts::holderOf(Text* label) {
    return label->node().parent();
}

Node* SceneParts::button(Node* parent, const char* name, const char* sprite, Vec2 size, Vec2 at) {
    Node* n = Node::createUi(name, parent, size);
    n->setAnchoredPosition(at);
    picture(n, sprite, true);
    n->addComponent<Button>();
    return n;
}

Node* SceneParts::anchored(Node* n, Vec2 anchor, Vec2 pivot, Vec2 at) {
    n->setAnchors(anchor, anchor);
    n->setPivot(pivot);
    n->setAnchoredPosition(at);
    return n;
}

Node* SceneParts::atBottom(Node* n, float y) {
    n->setAnchors({0.5f, 0}, {0.5f, 0});
    n->setAnchoredPosition({0, y});
    return n;
}
