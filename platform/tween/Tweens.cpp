/*
 * Builds tweens from a getter that reads the start, a setter that writes each step, and an end
 * value. The getter runs when the tween first passes its delay, not in the factory, so a delayed
 * tween begins from whatever the property holds by then. Small converters pack the property into a
 * TweenValue, and the component count says how many of its floats take part. The finished tween
 * goes through registered, which gives it a target and hands it to the current engine's runner; an
 * engine must therefore exist before a factory is called.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/tween/TweenRunner.h"

namespace engine {
namespace {

// Common last step of the factories that have a target. The runner skips a tween in the frame it
// was added, so the caller can still chain a delay, ease or loops on the returned pointer before
// the first step.
template <class T>
std::shared_ptr<T> registered(std::shared_ptr<T> t, const Object* target) {
    t->setTarget(target);
    Engine::current().tweens().add(t);
    return t;
}

// The converters fill unused slots with 0. Those slots are not blended, because the tweener stops
// at its component count.
TweenValue v1(float a) {
    return {{a, 0, 0, 0}};
}
TweenValue v2(Vec2 a) {
    return {{a.x, a.y, 0, 0}};
}
TweenValue v3(Vec3 a) {
    return {{a.x, a.y, a.z, 0}};
}
TweenValue v4(Color c) {
    return {{c.r, c.g, c.b, c.a}};
}

// Tweens hold the node through a handle so a dead node never sees a setter.
template <class F>
auto onNode(Node& node, F f) {
    // The handle is looked up on every call, and f runs only while it still yields a node. f is
    // copied into the closure, so it outlives the factory call.
    return [h = Handle<Node>(&node), f](const TweenValue& v) {
        if (Node* n = h.get()) f(*n, v);
    };
}
template <class F>
auto fromNode(Node& node, F f) {
    // Reading counterpart of onNode: a node that is gone gives four zeros rather than a call
    // through a dead pointer.
    return [h = Handle<Node>(&node), f]() -> TweenValue {
        if (Node* n = h.get()) return f(*n);
        return {};
    };
}

} // namespace

Tweens::TweenerPtr Tweens::value(float from, float to, float duration,
                                 const std::function<void(float)>& setter, const Object* target) {
    auto t = std::make_shared<Tweener>(
        nullptr,
        [setter](const TweenValue& v) {
            if (setter) setter(v.v[0]);
        },
        v1(to), duration, 1);
    // There is no getter, so the start has to be given here; without it the tween would begin at
    // 0.
    t->from(v1(from));
    return registered(t, target);
}

// Writes all three axes on each step, so it overrides other changes to the local position while it
// runs. For one axis alone use the single-axis forms.
Tweens::TweenerPtr Tweens::moveLocal(Node& node, Vec3 to, float duration) {
    return registered(std::make_shared<Tweener>(fromNode(node, [](Node& n) { return v3(n.localPosition()); }),
                                                onNode(node,
                                                       [](Node& n, const TweenValue& v) {
                                                           n.setLocalPosition({v.v[0], v.v[1], v.v[2]});
                                                       }),
                                                v3(to), duration, 3),
                      &node);
}

Tweens::TweenerPtr Tweens::moveLocalX(Node& node, float to, float duration) {
    return registered(
        std::make_shared<Tweener>(fromNode(node, [](Node& n) { return v1(n.localPosition().x); }),
                                  onNode(node,
                                         [](Node& n, const TweenValue& v) {
                                             // The position is read afresh at each step and only x
                                             // replaced, so a moveLocalY tween can run on the same
                                             // node at the same time.
                                             Vec3 p = n.localPosition();
                                             p.x = v.v[0];
                                             n.setLocalPosition(p);
                                         }),
                                  v1(to), duration, 1),
        &node);
}

Tweens::TweenerPtr Tweens::moveLocalY(Node& node, float to, float duration) {
    return registered(
        std::make_shared<Tweener>(fromNode(node, [](Node& n) { return v1(n.localPosition().y); }),
                                  onNode(node,
                                         [](Node& n, const TweenValue& v) {
                                             // Keeps the current x and z, as moveLocalX keeps y
                                             // and z.
                                             Vec3 p = n.localPosition();
                                             p.y = v.v[0];
                                             n.setLocalPosition(p);
                                         }),
                                  v1(to), duration, 1),
        &node);
}

// Both ends are world positions, and the start is captured once. Each step sets the world position
// again, so the path does not depend on where the parent was when the tween began.
Tweens::TweenerPtr Tweens::move(Node& node, Vec3 worldTo, float duration) {
    return registered(std::make_shared<Tweener>(fromNode(node, [](Node& n) { return v3(n.position()); }),
                                                onNode(node,
                                                       [](Node& n, const TweenValue& v) {
                                                           n.setPosition({v.v[0], v.v[1], v.v[2]});
                                                       }),
                                                v3(worldTo), duration, 3),
                      &node);
}

// Moves both anchored coordinates together. A tween of one axis on the same node would have that
// axis overwritten by this one, or overwrite it, depending on which was added last.
Tweens::TweenerPtr Tweens::anchorPos(Node& node, Vec2 to, float duration) {
    return registered(
        std::make_shared<Tweener>(fromNode(node, [](Node& n) { return v2(n.anchoredPosition()); }),
                                  onNode(node,
                                         [](Node& n, const TweenValue& v) {
                                             n.setAnchoredPosition({v.v[0], v.v[1]});
                                         }),
                                  v2(to), duration, 2),
        &node);
}

Tweens::TweenerPtr Tweens::size(Node& node, Vec2 to, float duration) {
    return registered(std::make_shared<Tweener>(fromNode(node, [](Node& n) { return v2(n.size()); }),
                                                onNode(node,
                                                       [](Node& n, const TweenValue& v) {
                                                           n.setSize({v.v[0], v.v[1]});
                                                       }),
                                                v2(to), duration, 2),
                      &node);
}

Tweens::TweenerPtr Tweens::anchorPosX(Node& node, float to, float duration) {
    return registered(
        std::make_shared<Tweener>(fromNode(node, [](Node& n) { return v1(n.anchoredPosition().x); }),
                                  onNode(node,
                                         [](Node& n, const TweenValue& v) {
                                             // y comes from the node at this moment, not from the
                                             // start of the tween, so a parallel anchorPosY tween
                                             // keeps its progress.
                                             n.setAnchoredPosition({v.v[0], n.anchoredPosition().y});
                                         }),
                                  v1(to), duration, 1),
        &node);
}

Tweens::TweenerPtr Tweens::anchorPosY(Node& node, float to, float duration) {
    return registered(
        std::make_shared<Tweener>(fromNode(node, [](Node& n) { return v1(n.anchoredPosition().y); }),
                                  onNode(node,
                                         [](Node& n, const TweenValue& v) {
                                             // The same with the axes swapped: the current x is
                                             // written back unchanged.
                                             n.setAnchoredPosition({n.anchoredPosition().x, v.v[0]});
                                         }),
                                  v1(to), duration, 1),
        &node);
}

// The end is an absolute scale, not a factor: a node at 2 tweened to 1 shrinks to 1. Each axis has
// its own start, so an uneven scale evens out on the way to equal end values.
Tweens::TweenerPtr Tweens::scale(Node& node, Vec3 to, float duration) {
    return registered(std::make_shared<Tweener>(fromNode(node, [](Node& n) { return v3(n.localScale()); }),
                                                onNode(node,
                                                       [](Node& n, const TweenValue& v) {
                                                           n.setLocalScale({v.v[0], v.v[1], v.v[2]});
                                                       }),
                                                v3(to), duration, 3),
                      &node);
}

Tweens::TweenerPtr Tweens::scaleX(Node& node, float to, float duration) {
    return registered(std::make_shared<Tweener>(fromNode(node, [](Node& n) { return v1(n.localScale().x); }),
                                                onNode(node,
                                                       [](Node& n, const TweenValue& v) {
                                                           // Only x changes; y and z are taken from the node on
                                                           // each step, so scaleX and scaleY can overlap.
                                                           Vec3 s = n.localScale();
                                                           s.x = v.v[0];
                                                           n.setLocalScale(s);
                                                       }),
                                                v1(to), duration, 1),
                      &node);
}

Tweens::TweenerPtr Tweens::scaleY(Node& node, float to, float duration) {
    return registered(std::make_shared<Tweener>(fromNode(node, [](Node& n) { return v1(n.localScale().y); }),
                                                onNode(node,
                                                       [](Node& n, const TweenValue& v) {
                                                           // Reads the whole scale again for the same reason as
                                                           // scaleX, here replacing y.
                                                           Vec3 s = n.localScale();
                                                           s.y = v.v[0];
                                                           n.setLocalScale(s);
                                                       }),
                                                v1(to), duration, 1),
                      &node);
}

// Blends the three Euler angles as separate numbers. The start is whatever localEulerAngles
// returns when the tween starts, so the number of turns under FullTurn is counted from that value:
// from 0 to 720 is two turns, from 90 it is 630 degrees.
Tweens::TweenerPtr Tweens::rotateLocal(Node& node, Vec3 to, float duration, RotateMode mode) {
    auto t = std::make_shared<Tweener>(fromNode(node, [](Node& n) { return v3(n.localEulerAngles()); }),
                                       onNode(node,
                                              [](Node& n, const TweenValue& v) {
                                                  n.setLocalEulerAngles({v.v[0], v.v[1], v.v[2]});
                                              }),
                                       v3(to), duration, 3);
    // Has to be set before the first step, since startup reads the mode once to fix the end
    // angles.
    t->setAngleMode(mode == RotateMode::FullTurn ? Tweener::AngleMode::FullTurn
                                                 : Tweener::AngleMode::Shortest);
    return registered(t, &node);
}

// The end value mixes two spaces: worldTo.z is a world angle, while its x and y are applied as
// local angles. The getter reads the same mixture, so start and end match component by component.
Tweens::TweenerPtr Tweens::rotate(Node& node, Vec3 worldTo, float duration, RotateMode mode) {
    // Rotation in the plane: only z has a world value; x and y are local tilts.
    auto t = std::make_shared<Tweener>(fromNode(node,
                                                [](Node& n) {
                                                    Vec3 e = n.localEulerAngles();
                                                    return v3({e.x, e.y, n.worldRotationZ()});
                                                }),
                                       onNode(node,
                                              [](Node& n, const TweenValue& v) {
                                                  // The current local z is passed back unchanged, so
                                                  // this call alters only the tilts; the next one then
                                                  // turns the node to the blended world angle.
                                                  Vec3 e = n.localEulerAngles();
                                                  n.setLocalEulerAngles({v.v[0], v.v[1], e.z});
                                                  n.setWorldRotationZ(v.v[2]);
                                              }),
                                       v3(worldTo), duration, 3);
    t->setAngleMode(mode == RotateMode::FullTurn ? Tweener::AngleMode::FullTurn
                                                 : Tweener::AngleMode::Shortest);
    return registered(t, &node);
}

// Blends all four channels, alpha included. From white at alpha 1 to white at alpha 0, only the
// fourth float moves, and an eased fraction of 0.5 sets alpha 0.5. get and set are copied into the
// tween, so the caller's functions may go out of scope.
Tweens::TweenerPtr Tweens::color(const Object& target, const std::function<Color()>& get,
                                 const std::function<void(Color)>& set, Color to, float duration) {
    // The handle takes a non-const pointer. Here it only tells whether the target still lives, and
    // the closures check it before calling get or set, which may refer to that object.
    Handle<Object> h(const_cast<Object*>(&target));
    return registered(
        std::make_shared<Tweener>([h, get]() -> TweenValue { return h && get ? v4(get()) : TweenValue{}; },
                                  [h, set](const TweenValue& v) {
                                      // An empty set makes the step do nothing, while the tween
                                      // still runs its time and completes.
                                      if (h && set) set(Color{v.v[0], v.v[1], v.v[2], v.v[3]});
                                  },
                                  v4(to), duration, 4),
        &target);
}

// One-float form of color with the same checks. From 0.2 to 1, an eased fraction of 0.5 sets 0.6.
// An empty get starts the tween from 0, unless from gave a start.
Tweens::TweenerPtr Tweens::floatProperty(const Object& target, const std::function<float()>& get,
                                         const std::function<void(float)>& set, float to, float duration) {
    Handle<Object> h(const_cast<Object*>(&target));
    return registered(
        std::make_shared<Tweener>([h, get]() -> TweenValue { return h && get ? v1(get()) : TweenValue{}; },
                                  [h, set](const TweenValue& v) {
                                      if (h && set) set(v.v[0]);
                                  },
                                  v1(to), duration, 1),
        &target);
}

std::shared_ptr<PathTween> Tweens::path(Node& node, std::vector<Vec3> points, float duration) {
    // Both closures copy this handle, so neither holds on to the node reference, which may be gone
    // before the tween ends.
    Handle<Node> h(&node);
    return registered(std::make_shared<PathTween>([h]() { return h ? h->position() : Vec3{}; },
                                                  [h](Vec3 p) {
                                                      // A world position, like the one the getter reads.
                                                      if (Node* n = h.get()) n->setPosition(p);
                                                  },
                                                  std::move(points), duration),
                      &node);
}

// The sequence is registered without a target, so kill and countOf for an object pass over it
// until the caller names one with setTarget. Members appended after this call are played by the
// sequence, not by the runner.
SequencePtr Tweens::sequence() {
    auto s = std::make_shared<Sequence>();
    Engine::current().tweens().add(s);
    return s;
}

// Reaches top-level tweens only: the runner skips nested ones, so a member of a sequence is not
// stopped through its own target.
int Tweens::kill(const Object& target, bool complete) {
    return Engine::current().tweens().kill(&target, complete);
}

// Compares by address and leaves out dead and nested tweens, including those killed this frame but
// not yet removed.
int Tweens::countOf(const Object& target) {
    return Engine::current().tweens().countOf(&target);
}

} // namespace engine
