#pragma once
#include "platform/core/Math.h"

namespace engine {
class Image;
class Node;
class Text;
} // namespace engine

// Small pieces the screen builders share.
class SceneParts {
public:
    // A picture on n (sprite by resource path, may be null); takesTaps makes it a touch target.
    static engine::Image* picture(engine::Node* n, const char* sprite, bool takesTaps = false);
    // A wrapping, centred label that looks its text up by key. It is enabled by a holder node (named
    // name, returned by holderOf) once the language has loaded, so a screen made before the language
    // table shows its texts all the same.
    static engine::Text* label(engine::Node* parent, const char* name, const char* key, engine::Vec2 size,
                               int fontSize, engine::Color color);
    static engine::Node* holderOf(engine::Text* label);
    // A pressable picture.
    static engine::Node* button(engine::Node* parent, const char* name, const char* sprite, engine::Vec2 size,
                                engine::Vec2 at);
    // Anchors and pivot at those points, then placed at `at` from the anchor.
    static engine::Node* anchored(engine::Node* n, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 at);
    // Anchored at the bottom centre of its parent, at height y.
    static engine::Node* atBottom(engine::Node* n, float y);
};
