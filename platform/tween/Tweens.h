#pragma once
#include "platform/core/Math.h"
#include "platform/tween/PathTween.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweener.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;
class Object;

enum class RotateMode {
    Shortest, // each angle the short way round
    FullTurn, // numerically from the current value to the target, so 720 makes two turns
};

// Factories of the common tweens. Each registers its tween with the running engine's tween runner
// and targets the node (or the object given), so Tweens::kill(node) stops it.
class Tweens {
public:
    using TweenerPtr = std::shared_ptr<Tweener>;

    static TweenerPtr value(float from, float to, float duration, const std::function<void(float)>& setter,
                            const Object* target = nullptr);
    // Local position, world position, and single axes.
    static TweenerPtr moveLocal(Node& node, Vec3 to, float duration);
    static TweenerPtr moveLocalX(Node& node, float to, float duration);
    static TweenerPtr moveLocalY(Node& node, float to, float duration);
    static TweenerPtr move(Node& node, Vec3 worldTo, float duration);
    // Anchored position of a UI node.
    static TweenerPtr anchorPos(Node& node, Vec2 to, float duration);
    static TweenerPtr anchorPosX(Node& node, float to, float duration);
    static TweenerPtr anchorPosY(Node& node, float to, float duration);
    // Size of a UI node's rect (its size delta when anchors meet).
    static TweenerPtr size(Node& node, Vec2 to, float duration);
    // Local scale, all axes or one.
    static TweenerPtr scale(Node& node, Vec3 to, float duration);
    static TweenerPtr scaleX(Node& node, float to, float duration);
    static TweenerPtr scaleY(Node& node, float to, float duration);
    // Local rotation (degrees) and world rotation about z.
    static TweenerPtr rotateLocal(Node& node, Vec3 to, float duration,
                                  RotateMode mode = RotateMode::Shortest);
    static TweenerPtr rotate(Node& node, Vec3 worldTo, float duration,
                             RotateMode mode = RotateMode::Shortest);
    // A colour or a fill amount of any component, through its getter and setter.
    static TweenerPtr color(const Object& target, const std::function<Color()>& get,
                            const std::function<void(Color)>& set, Color to, float duration);
    static TweenerPtr floatProperty(const Object& target, const std::function<float()>& get,
                                    const std::function<void(float)>& set, float to, float duration);
    // World position through points in straight segments.
    static std::shared_ptr<PathTween> path(Node& node, std::vector<Vec3> points, float duration);
    static SequencePtr sequence();

    // Stops every tween on target where it is (no completion callbacks unless complete).
    static int kill(const Object& target, bool complete = false);
    static int countOf(const Object& target);
};

} // namespace engine
